/*
 * Holds one non-owning pointer to the asker in use; the latest Install wins.
 */
#include "core/PurchaseQuestions.h"

namespace kav {

namespace {
PurchaseQuestions* installed = nullptr;
}

PurchaseQuestions* PurchaseQuestions::Current() { return installed; }

void PurchaseQuestions::Install(PurchaseQuestions* asker) { installed = asker; }

void PurchaseQuestions::Uninstall(PurchaseQuestions* asker) {
    // If a new asker was installed before the old one leaves, the old one's call changes nothing.
    if (installed == asker) installed = nullptr;
}

}  // namespace kav
