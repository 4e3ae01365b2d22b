#include "game/core/DialogStack.h"

#include <algorithm>

#include "engine/Node.h"
#include "game/core/DialogBase.h"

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
}

void DialogStack::Remove(const DialogBase& dialog) {
    open_.erase(std::remove_if(open_.begin(), open_.end(),
                               [&dialog](const Entry& e) { return e.dialog == &dialog; }),
                open_.end());
}

void DialogStack::Prune() const {
    open_.erase(std::remove_if(open_.begin(), open_.end(),
                               [](const Entry& e) { return !e.node || !e.dialog->IsShown(); }),
                open_.end());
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

}  // namespace manna
