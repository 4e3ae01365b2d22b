#include "game/play/AnswerBoard.h"

#include "engine/LayoutBinder.h"

namespace manna {

AnswerBoard* AnswerBoard::instance = nullptr;
AnswerBoard::~AnswerBoard() {
    if (instance == this) {
        instance = nullptr;
    }
}
void AnswerBoard::Bind(LayoutBinder& binder) {
    (void)binder;
}
void AnswerBoard::Start() {
    instance = this;
}
void AnswerBoard::Show(float fDelayTime, int nOrder, bool isReply) {
    (void)fDelayTime;
    (void)nOrder;
    (void)isReply;
}
void AnswerBoard::Hint(std::function<void()> end, bool isRight) {
    (void)end;
    (void)isRight;
}
void AnswerBoard::HintInChallenge(std::function<void()> end) {
    (void)end;
}
void AnswerBoard::SetAllAnswerClock() {}
void AnswerBoard::SetAllWrongDark() {}
void AnswerBoard::SetInGuide(bool on) {
    (void)on;
}
void AnswerBoard::RefreshAnswerShow() {}
std::string AnswerBoard::GetAnswerButtonSprite(ButtonType type) const {
    (void)type;
    return {};
}

}  // namespace manna
