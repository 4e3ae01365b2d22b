/*
 * Drives the question board of a play screen. Show blanks the board at once and schedules
 * InitTips, which asks the screen's BoardHost for the question and lays it out as text alone or as
 * text with a picture, either packaged or delivered by LevelImageLoader. Start has to run first,
 * because it copies the theme sprite lists and records the layout positions that later calls
 * offset or restore. After an answer ShowStates fades in the verdict and ShowReference places the
 * reference line; the next Show removes both.
 */
#include "game/play/QuestionBoard.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/NodeHandle.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/TweenSystem.h"
#include "game/content/LevelImageLoader.h"
#include "game/core/DataManager.h"
#include "game/core/GameUi.h"
#include "game/core/LevelItem.h"
#include "game/core/VerseRow.h"
#include "game/play/BoardHost.h"
#include "game/play/GuideManager.h"
#include "game/play/MainManager.h"
#include "game/play/ShowImagePanel.h"
#include "platform/Log.h"

namespace manna {

namespace {

constexpr Vec2 kTextOnlyPos{0, 286};
constexpr Vec2 kWithPicturePos{0, 216};
constexpr float kBannerFade = 0.2f;
// A board with a picture sits lower, over the first answer: its reference line goes above
// the board instead, under the countdown.
constexpr float kRevealLineOverBoard = 171.0f;
constexpr int kRightTextId = 15;
constexpr int kWrongTextId = 16;
constexpr int kQuestionLabelId = 17;
// More questions than any level or game has; only bounds the count of a host's questions.
constexpr int kMaxQuestions = 100;

// Gives the entry for a theme id and falls back to entry 0 for an id that is negative or past the
// end, so a list of 4 sprites answers id 5 with sprite 0. An empty list yields the static empty
// string, which keeps the returned reference valid after the call.
const std::string& Pick(const std::vector<std::string>& list, int id) {
    static const std::string none;
    if (id >= 0 && static_cast<size_t>(id) < list.size()) {
        return list[static_cast<size_t>(id)];
    }
    return list.empty() ? none : list[0];
}

}  // namespace

void QuestionBoard::Bind(LayoutBinder& binder) {
    MANNA_BIND(binder, ImgBack);
    MANNA_BIND(binder, ImageFrame);
    MANNA_BIND(binder, TipsImage);
    MANNA_BIND(binder, TextChapter);
    MANNA_BIND(binder, TextOrder);
    MANNA_BIND(binder, TextTips);
    MANNA_BIND(binder, TextTips2);
    MANNA_BIND(binder, ImageTips);
    MANNA_BIND(binder, SpriteNet);
    MANNA_BIND(binder, TextNet);
    MANNA_BIND(binder, ImgStates);
    MANNA_BIND(binder, TextStates);
    MANNA_BIND(binder, RevealLine);
    MANNA_BIND(binder, BigImageObject);
    // The tap target is the layout's root node, so it is bound by the root's own name instead of a
    // member name.
    binder.Bind(BtBoard, binder.Root().Name());
}

void QuestionBoard::Start() {
    const DataManagerTemplate& t = DataManager::instance->Settings();
    BackSpr = t.BackSpr;
    BackFrameSpr = t.BackFrameSpr;
    QuesSpr = t.QuesSpr;
    RightSpr = t.RightSpr;
    WrongSpr = t.WrongSpr;
    // Taken before anything moves these nodes. RefreshQuestionTheme computes the picture's shift
    // from the stored position, so repeated theme changes do not add up.
    m_imageTipsLocalPos = ImageTips->GetNode()->position;
    m_tipsFramePos = TipsImage->GetNode()->position;
    m_revealLinePos = RevealLine->GetNode()->position;
    TextNet->text = GameUi::TextByKey("network_1");
    BtBoard->onClick = [this] { OnClickBigImageButton(); };
    // Hidden through alpha and not the active flag, because ShowStates fades this value up to 1.
    ImgStates->GetNode()->alpha = 0;
}

std::string QuestionBoard::PictureSprite(const std::string& name) {
    return LevelImageLoader::PackagedSprite(Engine::instance->Config().assetsDir / "sprites", name);
}

void QuestionBoard::Show(float fDelay, int nOrder) {
    m_nOrder = nOrder;
    HideStates();
    RevealLine->Hide();
    RefreshQuestionTheme();
    for (Text* text : {TextChapter, TextOrder, TextTips, TextTips2}) {
        text->text.clear();
    }
    ImageTips->GetNode()->SetActive(false);
    TipsImage->GetNode()->SetActive(false);
    BigImageObject->SetActive(false);
    SpriteNet->SetActive(false);
    HideImagePanel();
    Scheduler& scheduler = *Scheduler::instance;
    // A second Show within the delay replaces the first. Without the cancel both calls would run
    // InitTips and report the question to the host twice.
    scheduler.Cancel(m_showCall);
    m_showCall = scheduler.Delay(scope, fDelay, [this] {
        m_showCall = kNoCall;
        InitTips();
    });
}

void QuestionBoard::InitTips() {
    BoardHost* host = ScreenPart<BoardHost>();
    const LevelItem* item = host ? host->QuestionAt(m_nOrder) : nullptr;
    // Without a host or a question the board stays blank, as Show left it.
    if (!item) {
        Log::Error("QuestionBoard:InitTips",
                   "no question " + std::to_string(m_nOrder) + " to show");
        return;
    }
    host->OnQuestionShown(*item);
    // Set before a picture is requested, because the loader's callback compares its own name with
    // this one.
    m_pictureName = item->ImageTips;
    int count = m_nOrder;
    // Finds the total by probing upward from the current question: at question 2, if QuestionAt(3)
    // exists and QuestionAt(4) does not, the label reads "2/3". Lower numbers are taken as
    // present.
    while (count < kMaxQuestions && host->QuestionAt(count + 1)) {
        ++count;
    }
    TextChapter->text = host->BoardTitle();
    TextOrder->text = std::to_string(m_nOrder) + "/" + std::to_string(count);
    TextNet->GetNode()->SetActive(false);
    // A text question uses TextTips, the higher position and no tap; a picture question uses
    // TextTips2, the lower position and an active tap target. The text field not in use is emptied
    // each time.
    if (item->ImageTips.empty()) {
        BigImageObject->SetActive(false);
        BtBoard->interactable = false;
        GetNode()->position = kTextOnlyPos;
        TextTips2->text.clear();
        ImageTips->GetNode()->SetActive(false);
        TextTips->text = IsShowTips
                             ? "<color=#F6E965><size=40>" + GameUi::TextById(kQuestionLabelId) +
                                   ":</size></color>" + item->Tips
                             : item->Tips;
        return;
    }
    BigImageObject->SetActive(true);
    BtBoard->interactable = true;
    GetNode()->position = kWithPicturePos;
    // ShowReference later reads this node's active flag to tell a board with a picture from one
    // without, so it is set even if the picture itself cannot be had.
    TipsImage->GetNode()->SetActive(true);
    ImageTips->GetNode()->SetActive(true);
    TextTips->text.clear();
    TextTips2->text = item->Tips;
    // Packaged pictures are used when ResIsNative is set, and also when there is no loader
    // instance.
    LevelImageLoader* loader =
        DataManager::instance->Settings().ResIsNative ? nullptr : LevelImageLoader::instance;
    if (!loader) {
        std::string sprite = PictureSprite(item->ImageTips);
        if (!sprite.empty()) {
            ImageTips->sprite = sprite;
            SpriteNet->SetActive(false);
            return;
        }
        Log::Error("QuestionBoard:InitTips", "no picture '" + item->ImageTips + "'");
    }
    // Until the picture arrives, and for a picture that cannot be had, the placeholder says
    // so and the question stays playable.
    ImageTips->GetNode()->SetActive(false);
    SpriteNet->SetActive(true);
    TextNet->GetNode()->SetActive(true);
    if (!loader) {
        return;
    }
    // The callback may come after this board is gone or has moved on to another question. The
    // handle is tested first because reading m_pictureName needs the board to exist.
    NodeHandle board(GetNode());
    std::string name = item->ImageTips;
    loader->LoadLevelImage(
        name, ImageTips,
        [this, board, name] {
            if (board && name == m_pictureName) {
                SpriteNet->SetActive(false);
                TextNet->GetNode()->SetActive(false);
            }
        },
        nullptr);
}

void QuestionBoard::RefreshQuestionTheme() {
    const DataManager& data = *DataManager::instance;
    int back = data.GetGameThemeType().backId;
    Node* picture = ImageTips->GetNode();
    if (back == 0 && isQuarnGame) {
        ImgBack->sprite = Quarn_0_BackSpr;
        ImageFrame->sprite = Quarn_0_BackFrameSpr;
        TipsImage->sprite = Quarn_0_BackQuesSpr;
        picture->position = m_imageTipsLocalPos;
    } else {
        ImgBack->sprite = Pick(BackSpr, back);
        ImageFrame->sprite = Pick(BackFrameSpr, back);
        TipsImage->sprite = Pick(QuesSpr, back);
        // Two backgrounds shift the picture: from a layout y of 100, background 3 puts it at 92
        // and background 5 at 110, while the others keep 100.
        float dy = back == 3 ? -8.0f : back == 5 ? 10.0f : 0.0f;
        picture->position = {m_imageTipsLocalPos.x, m_imageTipsLocalPos.y + dy};
    }
    DataManager::ThemeFontColor colors = data.GetGamrThemeFontColor();
    for (Text* text : {TextChapter, TextOrder, TextTips, TextTips2}) {
        text->color = colors.text;
        text->outlineColor = colors.outline;
    }
}

void QuestionBoard::ShowStates(bool right) {
    int back = DataManager::instance->GetGameThemeType().backId;
    if (back == 0 && isQuarnGame) {
        ImgStates->sprite = right ? Quarn_0_RightSpr : Quarn_0_WrongSpr;
    } else {
        ImgStates->sprite = Pick(right ? RightSpr : WrongSpr, back);
    }
    TextStates->text = GameUi::TextById(right ? kRightTextId : kWrongTextId);
    Node* banner = ImgStates->GetNode();
    // A fade still running is stopped first, since two tweens would otherwise write the same
    // alpha.
    TweenSystem::instance->KillTarget(banner->Handle());
    TweenSystem::instance->Play(Tween::FadeTo(banner->Handle(), 1.0f, kBannerFade), scope);
}

void QuestionBoard::ShowReference(const AnsweredQuestion& question) {
    Node* line = RevealLine->GetNode();
    // Starts again from the layout position, because an earlier picture question may have left the
    // line at y 171.
    line->position = m_revealLinePos;
    if (TipsImage->GetNode()->IsActiveSelf()) {
        line->position.y = kRevealLineOverBoard;
    }
    RevealLine->ShowReference(question);
}

void QuestionBoard::HideStates() {
    Node* banner = ImgStates->GetNode();
    // The fade has to end before alpha is set, or it would raise the banner again.
    TweenSystem::instance->KillTarget(banner->Handle());
    banner->alpha = 0;
}

void QuestionBoard::SetInGuide(bool on) {
    GetNode()->drawOrder = on ? kGuideDrawOrder : kDrawOrder;
}

void QuestionBoard::OnClickBigImageButton() {
    // While the placeholder stands in for the picture, ImageTips is inactive and a tap does
    // nothing.
    if (!ImageTips->GetNode()->IsActiveSelf() || ImageTips->sprite.empty()) {
        return;
    }
    if (ShowImagePanel* panel = ImagePanel()) {
        panel->Show(ImageTips->sprite, ImageTips->GetNode()->WorldPosition());
    }
}

void QuestionBoard::HideImagePanel() {
    ShowImagePanel* panel = ImagePanel();
    if (panel && panel->IsShown()) {
        panel->Hide();
    }
}

// Null when no such panel is found, so callers test the result. A miss is not cached and the
// search runs again on the next call.
ShowImagePanel* QuestionBoard::ImagePanel() {
    // The panel is a screen-wide sibling of the board, found once the screen is built.
    if (!m_ShowImagePanel) {
        if (Node* node = GetNode()->Root()->Find(ShowImagePanel::kLayout)) {
            m_ShowImagePanel = node->Get<ShowImagePanel>();
        }
    }
    return m_ShowImagePanel;
}

}  // namespace manna
