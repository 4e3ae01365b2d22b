/*
 * Spreads a question's answers over a fixed set of buttons and passes board-wide commands on to
 * them. Start must run after Bind and before the first Show, because it records the layout's
 * positions and text size, from which Show sets up each question. Show reads the question from the
 * screen's BoardHost, takes answer 0 as the right one, and shuffles by swapping positions only.
 * The order of AnswerList therefore says nothing about the order on screen, and key presses go
 * through ShownInScreenOrder.
 */
#include "game/play/AnswerBoard.h"

#include <algorithm>
#include <string>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/LayoutBinder.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "engine/TextRenderer.h"
#include "engine/Tween.h"
#include "game/core/DataManager.h"
#include "game/core/LevelItem.h"
#include "game/play/AnswerItem.h"
#include "game/play/AnswerTextSize.h"
#include "game/play/BoardHost.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace manna {

namespace {

constexpr int kButtonCount = LevelItem::kMaxAnswers;
// Two and three answers sit higher than the four-answer design.
const Vec2 kTwoAnswers[] = {{0, 300}, {0, 160}};
const Vec2 kThreeAnswers[] = {{0, 347}, {0, 234}, {0, 125}};
constexpr float kGrowScale = 0.95f;
constexpr float kGrowSeconds = 0.4f;
constexpr float kRestScale = 0.8f;
constexpr float kSettleSeconds = 0.2f;
// A line measured at the design size can come out a few pixels wider when drawn at the
// window's pixel size; this much room keeps it from wrapping there.
constexpr float kLineSlack = 8.0f;

// The result refers into t and is good only as long as those settings are.
const std::vector<std::string>& FacesOf(const DataManagerTemplate& t, ButtonType type) {
    switch (type) {
        case ButtonType::Between:
            return t.BetweenSprites;
        case ButtonType::Light:
            return t.LightSprites;
        case ButtonType::Right:
            return t.RightSprites;
        case ButtonType::Wrong:
            return t.WrongSprites;
        case ButtonType::Normal:
        default:
            return t.NormalSprites;
    }
}

}  // namespace

void AnswerBoard::Bind(LayoutBinder& binder) {
    // Sized in full before binding, so the list does not grow and move elements already handed to
    // the binder.
    AnswerList.assign(kButtonCount, nullptr);
    for (int i = 0; i < kButtonCount; ++i) {
        binder.Bind(AnswerList[static_cast<size_t>(i)], "Answer" + std::to_string(i));
    }
}

void AnswerBoard::Start() {
    AnswerPosList.clear();
    for (AnswerItem* item : AnswerList) {
        item->board = this;
        AnswerPosList.push_back(item->GetNode()->position);
    }
    // The first button's size stands for all of them.
    m_nBaseTextSize = m_nTextSize = AnswerList.front()->TextAnswer->fontSize;
}

std::string AnswerBoard::GetAnswerButtonSprite(ButtonType type) const {
    const DataManager& data = *DataManager::instance;
    const DataManagerTemplate& t = data.Settings();
    int id = data.GetGameThemeType().buttonId;
    // Another type value, or a stored theme id without faces, falls back to the first face.
    int kind = static_cast<int>(type);
    // Relies on Normal being the first kind and Wrong the last; a kind added after Wrong counts as
    // unknown until this bound moves.
    bool known = kind >= 0 && kind <= static_cast<int>(ButtonType::Wrong);
    const std::vector<std::string>& faces = known ? FacesOf(t, type) : t.NormalSprites;
    size_t index =
        known && id >= 0 && static_cast<size_t>(id) < faces.size() ? static_cast<size_t>(id) : 0;
    // Index 0 also misses when the list is empty, and the name is then empty.
    return index < faces.size() ? faces[index] : std::string();
}

void AnswerBoard::Show(float fDelayTime, int nOrder, bool isReply) {
    BoardHost* host = ScreenPart<BoardHost>();
    // A pointer to the host's question, not a copy, so it depends on the host keeping that
    // question.
    m_itemLevel = host ? host->QuestionAt(nOrder) : nullptr;
    if (!m_itemLevel) {
        Log::Error("AnswerBoard:Show", "no question " + std::to_string(nOrder) + " to show");
        for (AnswerItem* item : AnswerList) {
            // Hidden so that the previous question's answers do not stay on screen.
            item->GetNode()->SetActive(false);
        }
        return;
    }
    const std::vector<std::string>& answers = m_itemLevel->Answer;
    int n = std::min(static_cast<int>(answers.size()), static_cast<int>(AnswerList.size()));
    FitAnswerTexts({answers.begin(), answers.begin() + n});
    // Every position is set before the next loop starts, because its shuffle also moves buttons it
    // has not reached yet. In a single loop, a later button would overwrite the place it had just
    // been given.
    for (int a = 0; a < static_cast<int>(AnswerList.size()); ++a) {
        Node* node = AnswerList[static_cast<size_t>(a)]->GetNode();
        if (n == 2 && a < 2) {
            node->position = kTwoAnswers[a];
        } else if (n == 3 && a < 3) {
            node->position = kThreeAnswers[a];
        } else {
            node->position = AnswerPosList[static_cast<size_t>(a)];
        }
    }
    for (int a = 0; a < static_cast<int>(AnswerList.size()); ++a) {
        AnswerItem* item = AnswerList[static_cast<size_t>(a)];
        Node* node = item->GetNode();
        if (a >= n) {
            // A reveal still running on a button that is now unused would otherwise go on to
            // report to the host.
            item->StopAnimations();
            node->SetActive(false);
            continue;
        }
        node->SetActive(true);
        item->Init(answers[static_cast<size_t>(a)], a == 0);
        // After the delay the button grows from 0 to 0.95 in 0.4 s and settles at 0.8 in another
        // 0.2 s.
        node->scale = {0, 0};
        Sequence pop;
        pop.AppendInterval(fDelayTime)
            .Append(
                Tween::ScaleTo(node->Handle(), kGrowScale, kGrowSeconds).SetEase(Ease::InOutCubic))
            .Append(Tween::ScaleTo(node->Handle(), kRestScale, kSettleSeconds)
                        .SetEase(Ease::InOutCubic));
        TweenSystem::instance->Play(pop, node->Ref());
        // Positions change places, not texts or list entries. With three answers, a = 0 and b = 2,
        // button 0 moves to y 125 and button 2 to y 347, and AnswerList[0] still holds the right
        // answer. A reply keeps the places set above.
        if (!isReply) {
            int b = Random::instance->Range(0, n);
            Node* other = AnswerList[static_cast<size_t>(b)]->GetNode();
            std::swap(node->position, other->position);
        }
    }
}

void AnswerBoard::Hint(std::function<void()> end, bool isRight) {
    for (AnswerItem* item : AnswerList) {
        // Locked buttons mean the question is answered: a prop now would answer it twice.
        if (item->GetNode()->IsActiveSelf() && item->BtSelf->interactable &&
            item->CanHint(isRight)) {
            // end is moved away here, so the loop must stop; it also keeps one prop to one button.
            item->HintSelf(std::move(end), isRight);
            return;
        }
    }
}

void AnswerBoard::HintInChallenge(std::function<void()> end) {
    for (AnswerItem* item : AnswerList) {
        if (item->GetNode()->IsActiveSelf() && item->CanHintInChallenge()) {
            item->HintSelfInChallenge(std::move(end));
            return;
        }
    }
}

// Locks hidden buttons too. AnswerItem::Init unlocks each button that the next question uses.
void AnswerBoard::SetAllAnswerClock() {
    for (AnswerItem* item : AnswerList) {
        item->SetBtEnable(false);
    }
}

// Can go to every active button, because SetItemDark tints the right answer white, which leaves it
// bright.
void AnswerBoard::SetAllWrongDark() {
    for (AnswerItem* item : AnswerList) {
        if (item->GetNode()->IsActiveSelf()) {
            item->SetItemDark();
        }
    }
}

void AnswerBoard::ShowRightAnswer() {
    SetAllAnswerClock();
    for (AnswerItem* item : AnswerList) {
        if (!item->GetNode()->IsActiveSelf()) {
            continue;
        }
        if (item->IsRight()) {
            item->ShowAsRight();
        } else if (!item->m_bPicked) {
            // The picked button is passed over, so the wrong face from its reveal stays undimmed.
            item->SetItemDark();
        }
    }
}

void AnswerBoard::FitAnswerTexts(const std::vector<std::string>& answers) {
    const Text& sample = *AnswerList.front()->TextAnswer;
    TextRenderer* texts = Engine::instance ? Engine::instance->Texts() : nullptr;
    // Starts from the layout's size, so one question's small text does not carry over to the next;
    // it is also the size used without a renderer.
    m_nTextSize = m_nBaseTextSize;
    if (texts) {
        // A copy, so measuring leaves the button's own text alone. Wrapping and best fit are off
        // because either could hide how wide the line is at the size asked for.
        Text probe = sample;
        probe.wrap = false;
        probe.bestFit = false;
        auto lineWidth = [&](const std::string& answer, int size) {
            probe.text = answer;
            probe.fontSize = size;
            return texts->Measure(probe, 0).x;
        };
        m_nTextSize = AnswerTextSize::Shared(answers, sample.GetNode()->size.x - kLineSlack,
                                             m_nBaseTextSize, AnswerTextSize::kMinSize, lineWidth);
    }
    for (AnswerItem* item : AnswerList) {
        item->TextAnswer->fontSize = m_nTextSize;
    }
}

// Every button gets a call, so lifting one also lowers any other, and false lowers them all.
void AnswerBoard::SetInGuide(bool on) {
    for (AnswerItem* item : AnswerList) {
        bool lift = on && item->GetNode()->IsActiveSelf() && item->IsRight();
        item->SetInGuide(lift);
        if (lift) {
            on = false;  // only the first right answer is lifted
        }
    }
}

std::vector<AnswerItem*> AnswerBoard::ShownInScreenOrder() const {
    std::vector<AnswerItem*> shown;
    for (AnswerItem* item : AnswerList) {
        if (item->GetNode()->IsVisible()) {
            shown.push_back(item);
        }
    }
    // Larger y is higher on screen, so this sorts from the top down.
    std::sort(shown.begin(), shown.end(), [](AnswerItem* a, AnswerItem* b) {
        return a->GetNode()->CanvasPosition().y > b->GetNode()->CanvasPosition().y;
    });
    return shown;
}

AnswerItem* AnswerBoard::AnswerForKey(Key key) const {
    int digit = DigitOf(key);
    // Must come before the subtraction below, where a digit of 0 would wrap to a huge index.
    if (digit < 1 || digit > kButtonCount) {
        return nullptr;
    }
    std::vector<AnswerItem*> shown = ShownInScreenOrder();
    // With two answers at y 300 and 160, key 2 gives index 1, the button at 160; key 3 finds none.
    size_t index = static_cast<size_t>(digit - 1);
    return index < shown.size() ? shown[index] : nullptr;
}

// Puts the Normal face back on every button, in place of one that a reveal has set.
void AnswerBoard::RefreshAnswerShow() {
    for (AnswerItem* item : AnswerList) {
        item->RefreshAnswerButtonShow();
    }
}

}  // namespace manna
