/*
 * Keeps one sign-in screen in step with the SDK by polling it. OnFrame advances the SDK, then
 * compares Pending() with what is shown and builds, rebuilds or drops the layout. The buttons and
 * the Back key only call the SDK, so the screen goes at the first OnFrame that finds no pending
 * login, not in the click itself. The scene owns the built nodes, so root_ is just a handle and
 * can turn up empty.
 */
#include "game/online/SocialSignInOverlay.h"

#include <memory>

#include "engine/Behaviour.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/KeyEvent.h"
#include "engine/LayoutBinder.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/SimulatedSocialSdk.h"

namespace manna {

namespace {

// On the sign-in's root: the keyboard belongs to it; Esc (a phone's back) cancels.
class SignInKeys : public Behaviour {
public:
    explicit SignInKeys(SimulatedSocialSdk& social) : social_(social) {}
    bool OnKey(const KeyEvent& key) override {
        // Repeats of a held key are ignored, so one press cancels once.
        if (key.key == Key::Back && !key.repeat) {
            social_.CancelByPlayer();
        }
        return true;
    }

private:
    SimulatedSocialSdk& social_;
};

// "public_profile" -> "public profile"
std::string Readable(const std::vector<std::string>& permissions) {
    std::string out;
    for (const std::string& permission : permissions) {
        std::string words = permission;
        for (char& c : words) {
            c = c == '_' ? ' ' : c;
        }
        // The line break goes before every entry but the first, so the text never ends in an empty
        // line.
        out += (out.empty() ? "" : "\n") + std::string("\u2022 ") + words;
    }
    return out;
}

}  // namespace

SocialSignInOverlay::SocialSignInOverlay(Engine& engine, SimulatedSocialSdk& social,
                                         MainThreadQueue* redraw)
    : engine_(engine), social_(social), redraw_(redraw) {}

// Gives the time scale back too, or an overlay destroyed during a login would leave the game
// standing still.
SocialSignInOverlay::~SocialSignInOverlay() {
    Drop();
    Cover(false);
}

void SocialSignInOverlay::Bind(LayoutBinder& binder) {
    MANNA_BIND(binder, SocialSignIn);
    MANNA_BIND(binder, TextPermissions);
    MANNA_BIND(binder, TextHint);
    MANNA_BIND(binder, BtContinue);
    MANNA_BIND(binder, BtCancel);
}

void SocialSignInOverlay::OnFrame(float dt, float unscaledDt) {
    (void)dt;
    social_.Advance(unscaledDt);
    const SimulatedSocialSdk::PendingLogin* pending = social_.Pending();
    if (!pending) {
        if (root_) {
            Drop();
            RequestRedraw();
        }
        Cover(false);
        // Cleared only once no login waits: a layout that failed is not loaded again every frame,
        // but the next login gets a new try.
        layoutFailed_ = false;
        return;
    }
    Cover(true);
    Node* sceneRoot = engine_.Scenes().Current();
    if (!sceneRoot) {
        return;
    }
    Node* current = root_.Get();
    // Empty when the node went with its scene, under another parent when the scene changed around
    // it; both need a new screen.
    if ((!current || current->Parent() != sceneRoot) && !layoutFailed_) {
        Drop();
        if (Build(*sceneRoot)) {
            RequestRedraw();
        }
    }
}

bool SocialSignInOverlay::Build(Node& sceneRoot) {
    LayoutLoader::Result loaded = engine_.Layouts().Load(kLayout);
    std::string error = loaded.error;
    if (loaded) {
        LayoutBinder binder(*loaded.root, kLayout);
        Bind(binder);
        error = binder.Ok() ? "" : binder.ErrorText();
    }
    if (!error.empty()) {
        layoutFailed_ = true;
        Log::Error("SocialSignInOverlay:Build", error);
        // Without its screen nobody could answer the sign-in: it is cancelled.
        social_.CancelByPlayer();
        return false;
    }
    // A reference to the node itself, since loaded.root gives up ownership below.
    Node& root = *loaded.root;
    root.drawOrder = kDrawOrder;
    root.Add<SignInKeys>(social_);
    BtContinue->onClick = [this] { social_.Approve(kDesktopAccount); };
    BtCancel->onClick = [this] { social_.CancelByPlayer(); };
    if (const SimulatedSocialSdk::PendingLogin* pending = social_.Pending()) {
        TextPermissions->text = Readable(pending->permissions);
    }
    TextHint->text = social_.ScriptedLeft() > 0
                         ? "<color=#8E9AB5>Scripted: this sign-in answers by itself</color>"
                         : "<color=#8E9AB5>Simulated sign-in on this computer</color>";
    root_ = root.Handle();
    sceneRoot.AddChild(std::move(loaded.root));
    return true;
}

// Also clears the bound fields, which would otherwise point into a destroyed layout.
void SocialSignInOverlay::Drop() {
    if (Node* root = root_.Get()) {
        root->Destroy();
    }
    root_ = {};
    SocialSignIn = nullptr;
    TextPermissions = TextHint = nullptr;
    BtContinue = BtCancel = nullptr;
}

void SocialSignInOverlay::Cover(bool covered) {
    if (covered == covering_) {
        if (covered) {
            // Set again each frame, so a change made elsewhere during the login does not restart
            // the game.
            engine_.timeScale = 0.0f;
        }
        return;
    }
    covering_ = covered;
    if (covered) {
        // Saved only on the change to covered; a later save would store the 0 set here.
        savedTimeScale_ = engine_.timeScale;
        engine_.timeScale = 0.0f;
    } else {
        engine_.timeScale = savedTimeScale_;
    }
}

void SocialSignInOverlay::RequestRedraw() {
    if (redraw_) {
        redraw_->Post([] {});
    }
}

}  // namespace manna
