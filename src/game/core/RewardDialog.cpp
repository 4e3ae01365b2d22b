#include "game/core/RewardDialog.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/LayoutBinder.h"
#include "engine/Text.h"
#include "game/core/DataManager.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "game/core/GoldFly.h"
#include "game/core/HeaderView.h"
#include "game/core/LanguageManager.h"
#include "game/core/PropType.h"

namespace manna {

namespace {}  // namespace

void RewardDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TextCurDiamond);
    MANNA_BIND(binder, CoinFly);
    MANNA_BIND(binder, FlyEnd);
    MANNA_BIND(binder, DiamondObject);
    MANNA_BIND(binder, TextDiamondCount);
    MANNA_BIND(binder, AddTimeObject);
    MANNA_BIND(binder, AddTimeText);
    MANNA_BIND(binder, HintObject);
    MANNA_BIND(binder, HintText);
    MANNA_BIND(binder, DeleteObject);
    MANNA_BIND(binder, DeleteText);
    MANNA_BIND(binder, BtOK);
}

void RewardDialog::Start() {
    BtOK->onClick = [this] { OnClickBtClose(); };
    // The rows share one line; the layout's diamond row gives its height.
    m_fRowsY = DiamondObject->position.y;
}

void RewardDialog::Show(const std::string& sPlace, const std::vector<GoodsInfo>& goodsList,
                        bool bAdded, std::function<void()> closeAction) {
    (void)sPlace;
    DataManager& data = *DataManager::instance;
    BtOK->interactable = true;
    for (Node* row : {DiamondObject, AddTimeObject, HintObject, DeleteObject}) {
        row->SetActive(false);
    }
    m_shownRows.clear();
    ShowBalance();
    ShowPanelEvent();
    // Goods are paid over a play screen too (the free-diamond video): its countdown waits.
    SetPlayPaused(true);
    m_actionClose = std::move(closeAction);
    m_bCoinAdd = false;

    for (const GoodsInfo& goods : goodsList) {
        int num = goods.GoodsNum;
        switch (static_cast<PropType>(goods.GoodsId)) {
            case PropType::Time: {
                // Extra time exists only with the infinite mode; elsewhere it pays as deletes.
                if (LanguageManager::instance->IsInfiniteEnabled()) {
                    data.SetPropTime(data.PropTime() + num);
                } else {
                    data.SetPropDeleteAnswer(data.PropDeleteAnswer() + num);
                }
                GameUi::LogAssetAdd(static_cast<int>(PropType::Time), num);
                ShowRow(AddTimeObject, AddTimeText, num);
                break;
            }
            case PropType::Hint:
                data.SetPropHint(data.PropHint() + num);
                GameUi::LogAssetAdd(static_cast<int>(PropType::Hint), num);
                ShowRow(HintObject, HintText, num);
                break;
            case PropType::Delete:
                data.SetPropDeleteAnswer(data.PropDeleteAnswer() + num);
                GameUi::LogAssetAdd(static_cast<int>(PropType::Delete), num);
                ShowRow(DeleteObject, DeleteText, num);
                break;
            case PropType::Diamond:
                // The balance before the grant: the fly on close brings it up to date.
                ShowBalance();
                if (!bAdded) {
                    data.AddDiamond(num);
                }
                ShowRow(DiamondObject, TextDiamondCount, num);
                m_bCoinAdd = true;
                break;
            default:
                break;
        }
    }
    ArrangeRows();
}

void RewardDialog::OnClickBtClose() {
    BtOK->interactable = false;
    if (m_bCoinAdd) {
        CoinFly->InitFlyGoldShow(DiamondObject->WorldPosition(), FlyEnd->WorldPosition(), [this] {
            ShowBalance();
            Hide();
            RunCloseAction();
        });
    } else {
        Hide();
        RunCloseAction();
    }
}

void RewardDialog::Hide() {
    DialogBase::Hide();
    SetPlayPaused(false);
    RefreshHeader();
}

void RewardDialog::ShowRow(Node* row, Text* count, int num) {
    row->SetActive(true);
    count->text = "x" + std::to_string(num);
    // A kind listed twice keeps its first place and shows the last count.
    if (std::find(m_shownRows.begin(), m_shownRows.end(), row) == m_shownRows.end()) {
        m_shownRows.push_back(row);
    }
}

void RewardDialog::ArrangeRows() {
    if (m_shownRows.empty()) {
        return;
    }
    float first = -0.5f * kRowSpacing * static_cast<float>(m_shownRows.size() - 1);
    for (size_t i = 0; i < m_shownRows.size(); ++i) {
        m_shownRows[i]->position = {first + kRowSpacing * static_cast<float>(i), m_fRowsY};
    }
}

void RewardDialog::ShowBalance() {
    TextCurDiamond->text = std::to_string(DataManager::instance->Diamond());
}

void RewardDialog::RunCloseAction() {
    // Taken out first: the action may open this dialog again with a new one.
    std::function<void()> action = std::move(m_actionClose);
    m_actionClose = nullptr;
    if (action) {
        action();
    }
}

}  // namespace manna
