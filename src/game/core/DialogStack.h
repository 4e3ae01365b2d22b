#pragma once

#include <cstddef>
#include <vector>

#include "engine/Component.h"
#include "engine/NodeHandle.h"

namespace manna {

class DialogBase;
class Node;

// The dialogs open over one screen, in the order they opened: the top one takes the input.
// It lives on the screen's root; a dialog pushes itself when it opens and leaves when it
// hides. Back (Esc, a phone's back) goes to the top dialog, which closes when it can be
// closed; with no dialog open the screen decides (the pause menu in play, the quit dialog at
// home); Enter presses its default button. Each opened dialog is lifted above the ones opened
// before it, and while the top one shows the balance (ShowsBalance) the screen's header draws
// its diamond counter above that dialog: one counter, the head bar's, never a second one.
class DialogStack : public Component {
public:
    // The stack of the screen the node belongs to, made on its root on first use.
    static DialogStack& Of(Node& node);
    // The same without making one; null when the screen has none yet.
    static DialogStack* Find(const Node& node);

    // Puts the dialog on top (moving it there when it is open already).
    void Push(DialogBase& dialog);
    void Remove(const DialogBase& dialog);

    // The open dialog on top; null when none is open.
    DialogBase* Top() const;
    bool AnyShown() const { return Top() != nullptr; }
    // Whether an open dialog holds the play screen's countdown.
    bool AnyHoldsPlay() const;
    size_t Count() const;

    // Back for the top dialog: true when a dialog was open (closed or not); false when none
    // is, and the screen's own Back applies.
    bool Back();
    // Enter for the top dialog (its default button): true when a dialog was open.
    bool Enter();

private:
    struct Entry {
        DialogBase* dialog = nullptr;
        NodeHandle node;
    };
    // Drops dialogs that are gone or were hidden without telling the stack.
    void Prune() const;
    // Raises the header's counter above the top dialog when it shows the balance, else puts
    // it back.
    void PlaceBalance() const;

    mutable std::vector<Entry> open_;
};

}  // namespace manna
