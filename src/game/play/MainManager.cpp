#include "game/play/MainManager.h"

#include "engine/LayoutBinder.h"
#include "engine/LayoutScreen.h"
#include "engine/Node.h"
#include "game/core/CoreDialogs.h"
#include "game/play/ChapterRewardDialog.h"
#include "game/play/FailDialog.h"
#include "game/play/LevelCompleteDialog.h"
#include "game/play/NoPropDialog.h"
#include "game/play/RecoveryDialog.h"

namespace manna {

MainManager* MainManager::instance = nullptr;

std::unique_ptr<Node> MainManager::Build(std::string& error) {
    return BuildFromLayout<MainManager>(kLayout, error);
}

MainManager::~MainManager() {
    if (instance == this) {
        instance = nullptr;
    }
}

void MainManager::Bind(LayoutBinder& binder) {
    (void)binder;
}

void MainManager::Start() {
    instance = this;
}

void MainManager::Update(float dt, float unscaledDt) {
    (void)dt;
    (void)unscaledDt;
}

bool MainManager::OnKey(const KeyEvent& key) {
    (void)key;
    return false;
}

void MainManager::WhenRight() {}
void MainManager::WhenFail() {}
void MainManager::FinishLevel() {}
void MainManager::Show(bool isReplay) {
    (void)isReplay;
}
void MainManager::SetOrder(int n) {
    if (n != m_nOrder) {
        m_nOrder = n;
        m_nWrongTimes = 0;
    }
}
void MainManager::ShowInterstitial() {}
void MainManager::RefteshSceneThemeShow() {}
void MainManager::FloatTips(const std::string& text) {
    (void)text;
}
void MainManager::OnClickFaithButton() {}
void MainManager::OnPausePlay(int key, EventPayload* param) {
    (void)key;
    (void)param;
}
void MainManager::OnGuideStep(int key, EventPayload* param) {
    (void)key;
    (void)param;
}
bool MainManager::IsCountdownHeld() const {
    return false;
}

template <class T>
T* MainManager::GetDialog(T*& field) {
    if (!field) {
        std::string error;
        field = CoreDialogs::FindOrCreate<T>(*GetNode(), error);
    }
    return field;
}

FailDialog* MainManager::GetFailDialog() {
    return GetDialog(m_dialogFail);
}
RecoveryDialog* MainManager::GetRecoveryDialog() {
    return GetDialog(m_dialogRecovery);
}
LevelCompleteDialog* MainManager::GetLevelCompleteDialog() {
    return GetDialog(m_dialogLevelComplete);
}
ChapterRewardDialog* MainManager::GetChapterRewardDialog() {
    return GetDialog(m_dialogChapterReward);
}
NoPropDialog* MainManager::GetNoPropDialog() {
    return GetDialog(m_dialogNoProp);
}

}  // namespace manna
