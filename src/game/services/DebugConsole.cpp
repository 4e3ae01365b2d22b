/*
 * Collects log lines through a log sink and shows the newest in an overlay on the current scene.
 * The sink only stores lines and raises a flag, under a mutex; nodes are touched by the frame and
 * toggle path, which redraws when the flag is set.
 */
#include "game/services/DebugConsole.h"

#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "platform/Log.h"

namespace manna {

DebugConsole::DebugConsole() {
    sink_ = Log::AddSink([this](LogLevel, const std::string& line) { Add(line); });
}

DebugConsole::~DebugConsole() {
    // The sink captures this object, so it is removed before the members go.
    Log::RemoveSink(sink_);
    if (Node* node = overlay_.Get()) {
        node->Destroy();
    }
}

void DebugConsole::Add(const std::string& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
    while (lines_.size() > kKeptLines) {
        lines_.pop_front();
    }
    changed_ = true;
}

std::string DebugConsole::ShownText() const {
    std::lock_guard lock(mutex_);
    std::string text;
    // With 200 lines kept and 28 shown, the text starts at index 172.
    size_t first = lines_.size() > kShownLines ? lines_.size() - kShownLines : 0;
    for (size_t i = first; i < lines_.size(); ++i) {
        // The overlay text is plain: a '<' would open a rich-text tag.
        for (char c : lines_[i]) {
            text += c == '<' ? '(' : c;
        }
        text += '\n';
    }
    return text;
}

void DebugConsole::Toggle() {
    visible_ = !visible_;
    changed_ = true;
    Sync();
}

void DebugConsole::OnFrame(float dt, float unscaledDt) {
    (void)dt;
    (void)unscaledDt;
    Sync();
}

void DebugConsole::Sync() {
    Node* overlay = overlay_.Get();
    Node* root = SceneManager::instance->Current();
    if (!visible_) {
        if (overlay) {
            overlay->SetActive(false);
        }
        return;
    }
    // After a scene change the overlay is missing or hangs under another root, so a new one is
    // loaded.
    if ((!overlay || overlay->Parent() != root) && root) {
        LayoutLoader::Result loaded = LayoutLoader::instance->Load(kLayout);
        if (!loaded) {
            Log::Error("DebugConsole:Show", loaded.error);
            // Hiding the console stops the load from being tried, and its error logged, again on
            // each frame.
            visible_ = false;
            return;
        }
        overlay = &root->AddChild(std::move(loaded.root));
        overlay_ = NodeHandle(overlay);
        changed_ = true;
    }
    if (!overlay) {
        return;
    }
    overlay->SetActive(true);
    if (changed_) {
        // Cleared before the lines are read: a line that arrives during the redraw raises the flag
        // again and is shown next frame.
        changed_ = false;
        if (Node* textNode = overlay->Find("ConsoleText")) {
            if (auto* text = textNode->Get<Text>()) {
                text->text = ShownText();
            }
        }
    }
}

}  // namespace manna
