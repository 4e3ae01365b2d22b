#include "game/core/RewardDialog.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/LayoutBinder.h"
#include "engine/Text.h"
#include "game/core/DataManager.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/ExtraTime.h"
#include "game/core/GameUi.h"
#include "game/core/GoldFly.h"
#include "game/core/PropType.h"

namespace manna {

void RewardDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, CoinFly);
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
    ShowPanelEvent();
    // Goods are paid over a play screen too (the free-diamond video): its countdown waits.
    SetPlayPaused(true);
    m_actionClose = std::move(closeAction);
    m_bCoinAdd = false;

    for (const GoodsInfo& goods : goodsList) {
        int num = goods.GoodsNum;
        switch (static_cast<PropType>(goods.GoodsId)) {
            case PropType::Time:
                // Shown as what it paid: delete-answer props where extra time has no use.
                if (ExtraTime::Grant(data, num) == PropType::Time) {
                    ShowRow(AddTimeObject, AddTimeText, num);
                } else {
                    ShowRow(DeleteObject, DeleteText, num);
                }
                break;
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
                // The header keeps the balance before the grant until the fly lands.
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
        CoinFly->InitFlyGoldShow(DiamondObject->WorldPosition(), BalanceTarget(), [this] {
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
    // A kind paid twice (extra time paid as deletes beside deletes) keeps its first place and
    // shows what was paid in all.
    auto it = std::find_if(m_shownRows.begin(), m_shownRows.end(),
                           [row](const ShownRow& shown) { return shown.row == row; });
    if (it == m_shownRows.end()) {
        it = m_shownRows.insert(it, ShownRow{row, 0});
    }
    it->count += num;
    count->text = "x" + std::to_string(it->count);
}

void RewardDialog::ArrangeRows() {
    if (m_shownRows.empty()) {
        return;
    }
    float first = -0.5f * kRowSpacing * static_cast<float>(m_shownRows.size() - 1);
    for (size_t i = 0; i < m_shownRows.size(); ++i) {
        m_shownRows[i].row->position = {first + kRowSpacing * static_cast<float>(i), m_fRowsY};
    }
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
