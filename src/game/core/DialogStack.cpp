/*
 * Keeps the open dialogs of one screen in a vector whose back is the top, reached through the root
 * of any node on that screen. Queries prune stale entries first, so Back and Enter act on a dialog
 * that still exists and is shown. Changes to the list also re-place the header's balance counter,
 * since the top may have changed.
 */
#include "game/core/DialogStack.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/ScreenContext.h"
#include "game/core/DialogBase.h"
#include "game/core/HeaderView.h"

namespace manna {

DialogStack& DialogStack::Of(Node& node) {
    return node.Root()->GetOrAdd<DialogStack>();
}

DialogStack* DialogStack::Find(const Node& node) {
    return node.Root()->Get<DialogStack>();
}

void DialogStack::Push(DialogBase& dialog) {
    Remove(dialog);
    Prune();
    open_.push_back({&dialog, dialog.GetNode()->Handle()});
    dialog.GetNode()->drawOrder = DialogBase::kDialogDrawOrder + static_cast<int>(open_.size());
    PlaceBalance();
}

void DialogStack::Remove(const DialogBase& dialog) {
    open_.erase(std::remove_if(open_.begin(), open_.end(),
                               [&dialog](const Entry& e) { return e.dialog == &dialog; }),
                open_.end());
    Prune();
    // Needed even after Prune, which takes its sizes after the erase above and so misses a top
    // dialog removed there.
    PlaceBalance();
}

void DialogStack::Prune() const {
    size_t before = open_.size();
    // The handle is tested first: once the node is gone the dialog pointer may dangle, and the ||
    // then skips IsShown.
    open_.erase(std::remove_if(open_.begin(), open_.end(),
                               [](const Entry& e) { return !e.node || !e.dialog->IsShown(); }),
                open_.end());
    if (open_.size() != before) {
        PlaceBalance();
    }
}

void DialogStack::PlaceBalance() const {
    ScreenContext* screen = GetNode() ? ScreenContext::Of(*GetNode()) : nullptr;
    HeaderView* header = screen ? screen->Get<HeaderView>() : nullptr;
    if (!header) {
        return;
    }
    // Callers have pruned by now. With two dialogs pushed in turn, the second draws at base + 2
    // and the counter at base + 3.
    const DialogBase* top = open_.empty() ? nullptr : open_.back().dialog;
    // One above the top dialog: an equal order would leave it to the tree order.
    header->RaiseBalance(top && top->ShowsBalance() ? top->GetNode()->drawOrder + 1 : 0);
}

DialogBase* DialogStack::Top() const {
    Prune();
    return open_.empty() ? nullptr : open_.back().dialog;
}

bool DialogStack::AnyHoldsPlay() const {
    Prune();
    return std::any_of(open_.begin(), open_.end(),
                       [](const Entry& e) { return e.dialog->HoldsPlay(); });
}

size_t DialogStack::Count() const {
    Prune();
    return open_.size();
}

bool DialogStack::Back() {
    DialogBase* top = Top();
    if (!top) {
        return false;
    }
    top->OnBack();
    return true;
}

bool DialogStack::Enter() {
    DialogBase* top = Top();
    if (!top) {
        return false;
    }
    top->OnEnter();
    return true;
}

}  // namespace manna
