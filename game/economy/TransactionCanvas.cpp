/*
 * Keeps a price label in step with one Transaction. It starts when the transaction is ready, at
 * once or through OnTransactionReady, and from then on UpdateCanvas runs on OnTransaction. Both
 * subscription ids use 0 for none, and OnDestroyed gives back the ids that were taken.
 */
#include "game/economy/TransactionCanvas.h"

#include <string>

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/Text.h"

namespace game {

void TransactionCanvas::Describe(platform::TypeBuilder<TransactionCanvas>& type) {
    type.Field("transaction", &TransactionCanvas::transaction)
        .Field("canvasObject", &TransactionCanvas::canvasObject)
        .Field("transactionAmountText", &TransactionCanvas::transactionAmountText)
        .Operation("UpdateCanvas", &TransactionCanvas::UpdateCanvas);
}

void TransactionCanvas::OnFirstActive() {
    Transaction* point = transaction.get();
    if (!point)
        return;
    if (point->isReady)
        Ready();
    else
        readyId_ = point->OnTransactionReady.Subscribe([this] { Ready(); });
}

void TransactionCanvas::Ready() {
    Transaction* point = transaction.get();
    // A non-zero updateId_ means Ready has already run, so a second call cannot subscribe twice.
    if (!point || updateId_ != 0)
        return;
    updateId_ = point->OnTransaction.Subscribe([this] { UpdateCanvas(); });
    UpdateCanvas();
    // The panel is switched on only while something is owed; UpdateCanvas switches it off at 0 and
    // does not switch it on again.
    if (point->remainingPrice != 0 && canvasObject)
        canvasObject->SetActive(true);
}

void TransactionCanvas::UpdateCanvas() {
    Transaction* point = transaction.get();
    if (!point)
        return;
    if (point->remainingPrice == 0 && canvasObject)
        canvasObject->SetActive(false);
    if (platform::Text* label = transactionAmountText.get())
        label->text = std::to_string(point->remainingPrice);
}

void TransactionCanvas::OnDestroyed() {
    if (Transaction* point = transaction.get()) {
        if (readyId_ != 0)
            point->OnTransactionReady.Unsubscribe(readyId_);
        if (updateId_ != 0)
            point->OnTransaction.Unsubscribe(updateId_);
    }
}

}  // namespace game
