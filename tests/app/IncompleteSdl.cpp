// Stands in for SDL2 in the app tests: a library by its file name that has none of its calls.
extern "C" int PaintcrewNotSdl() {
    return 0;
}
