/*
 * Keeps two process-wide lists, button entries and resume callbacks, which features fill by
 * registering and Clear empties. Entries are listed or searched by button name, and ResumeAll runs
 * the callbacks in the order registered. SetLabel and SetShown serve an entry's refresh and share
 * one child lookup that logs a missing node.
 */
#include "game/core/HomeEntries.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Text.h"
#include "platform/Log.h"

namespace manna {

namespace {

// Built on the first call, so registering does not depend on the initialisation order of globals.
std::vector<HomeEntries::Entry>& Entries() {
    static std::vector<HomeEntries::Entry> entries;
    return entries;
}

std::vector<HomeEntries::Resume>& Resumes() {
    static std::vector<HomeEntries::Resume> resumes;
    return resumes;
}

Node* Child(Node& button, std::string_view child) {
    Node* node = button.Find(child);
    if (!node) {
        Log::Warn("HomeEntries:Refresh",
                  button.Name() + " has no child " + std::string(child) + " in the home layout");
    }
    return node;
}

}  // namespace

void HomeEntries::Register(Entry entry) {
    auto& entries = Entries();
    auto same = [&](const Entry& e) { return e.button == entry.button; };
    // Replaces in place, so the order holds: registering A, B and A again leaves A, B.
    if (auto it = std::find_if(entries.begin(), entries.end(), same); it != entries.end()) {
        *it = std::move(entry);
    } else {
        entries.push_back(std::move(entry));
    }
}

const std::vector<HomeEntries::Entry>& HomeEntries::All() {
    return Entries();
}

const HomeEntries::Entry* HomeEntries::Find(const std::string& button) {
    for (const Entry& entry : Entries()) {
        if (entry.button == button) {
            // Points into the list: a later Register may move the entries and Clear destroys them,
            // so the pointer is not for keeping.
            return &entry;
        }
    }
    return nullptr;
}

void HomeEntries::RegisterResume(Resume resume) {
    // Unlike entries, resumes are not matched against earlier ones: one registered twice runs
    // twice.
    Resumes().push_back(std::move(resume));
}

bool HomeEntries::ResumeAll(const Screen& screen) {
    bool resumed = false;
    for (const Resume& resume : Resumes()) {
        // There is no early exit, so later resumes still run after one has opened something. Empty
        // functions are skipped because calling one throws.
        if (resume && resume(screen)) {
            resumed = true;
        }
    }
    return resumed;
}

void HomeEntries::Clear() {
    Entries().clear();
    Resumes().clear();
}

void HomeEntries::SetLabel(Node& button, std::string_view child, const std::string& text) {
    Node* node = Child(button, child);
    Text* label = node ? node->Get<Text>() : nullptr;
    if (label) {
        label->text = text;
    } else if (node) {
        // Reached only when the child exists but has no Text; Child has already logged a missing
        // one.
        Log::Warn("HomeEntries:Refresh", node->PathName() + " is not a text");
    }
}

void HomeEntries::SetShown(Node& button, std::string_view child, bool shown) {
    if (Node* node = Child(button, child)) {
        node->SetActive(shown);
    }
}

}  // namespace manna
