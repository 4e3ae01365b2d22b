#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace manna {

class Node;

// The side buttons of the home screen, brought by the features they open: a feature
// registers an entry for a button of the home layout (its node name, how it refreshes its
// badges and labels, what a tap opens), and the home screen shows the registered buttons and
// hides every other side button. Process-wide; the App clears it when it goes.
class HomeEntries {
public:
    // What a tapped entry reaches of the home screen.
    struct Screen {
        Node& root;                     // the scene root: dialogs are found or created there
        std::function<void()> refresh;  // refreshes every entry (a dialog changed a badge)
    };

    struct Entry {
        std::string button;                              // the button node's name (BtNoAds)
        std::function<bool()> shown;                     // null: always shown
        std::function<void(Node& button)> refresh;       // badges and labels; null: none
        std::function<void(const Screen& screen)> open;  // a tap; null: nothing
    };

    // Registering a button again replaces its entry.
    static void Register(Entry entry);
    // In the order registered.
    static const std::vector<Entry>& All();
    // Null when no feature registered the button.
    static const Entry* Find(const std::string& button);
    // What a feature reopens when the home view shows and the player comes back from its
    // game (the Challenge dialog after a round): true when it opened something, and then the
    // automatic daily offer waits for another visit.
    using Resume = std::function<bool(const Screen& screen)>;
    static void RegisterResume(Resume resume);
    // Runs every registered resume; true when one opened something.
    static bool ResumeAll(const Screen& screen);
    // Forgets the entries and the resumes.
    static void Clear();

    // For refreshes: the text of the button's descendant `child`, and whether it shows; a
    // missing child is logged.
    static void SetLabel(Node& button, std::string_view child, const std::string& text);
    static void SetShown(Node& button, std::string_view child, bool shown);
};

}  // namespace manna
