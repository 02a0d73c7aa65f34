// A library opened at run time gives working calls, or says which file or call is missing.

#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/RuntimeLibrary.h"

namespace {

using platform::RuntimeLibrary;

// The taken pointers are checked by calling them: cos against the std::cos linked into the test,
// and pow on a case with an exact answer, 2 to the 10th being 1024.
TEST(RuntimeLibrary, TakenCallsAreTheLibrarysOwn) {
    RuntimeLibrary library;
    ASSERT_TRUE(library.Open("libm.so.6")) << library.failure();
    double (*cosine)(double) = nullptr;
    double (*power)(double, double) = nullptr;
    ASSERT_TRUE(library.Take(cosine, "cos")) << library.failure();
    ASSERT_TRUE(library.Take(power, "pow")) << library.failure();
    EXPECT_DOUBLE_EQ(cosine(0.5), std::cos(0.5));
    EXPECT_DOUBLE_EQ(power(2.0, 10.0), 1024.0);
    // Successful calls leave no text behind, so an empty failure() means that nothing has gone
    // wrong so far.
    EXPECT_EQ(library.failure(), "");
}

TEST(RuntimeLibrary, AMissingCallIsNamedAndTheFirstFailureIsKept) {
    RuntimeLibrary library;
    ASSERT_TRUE(library.Open("libm.so.6"));
    double (*missing)(double) = nullptr;
    EXPECT_FALSE(library.Take(missing, "paintcrew_no_such_call"));
    EXPECT_EQ(missing, nullptr);
    double (*alsoMissing)(double) = nullptr;
    EXPECT_FALSE(library.Take(alsoMissing, "paintcrew_another_missing_call"));
    // Two calls were refused, yet the text still names the first one; a later failure must not
    // overwrite it.
    EXPECT_EQ(library.failure(), "libm.so.6: has no function paintcrew_no_such_call");
}

TEST(RuntimeLibrary, AMissingFileIsNamedAndGivesNoCalls) {
    RuntimeLibrary library;
    EXPECT_FALSE(library.Open("libpaintcrew-missing.so.7"));
    // Copied before the refused Take below, so the last check compares the text from before that
    // call with the text after it.
    const std::string failure = library.failure();
    EXPECT_TRUE(failure.starts_with("libpaintcrew-missing.so.7: ")) << failure;
    EXPECT_NE(failure.find("No such file"), std::string::npos) << failure;
    double (*cosine)(double) = nullptr;
    EXPECT_FALSE(library.Take(cosine, "cos"));
    EXPECT_EQ(cosine, nullptr);
    EXPECT_EQ(library.failure(), failure) << "the open failure is the reason that matters";
}

}  // namespace
