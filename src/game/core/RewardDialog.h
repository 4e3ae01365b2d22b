#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/core/DialogBase.h"
#include "game/core/GoodsInfo.h"

namespace manna {

class Button;
class GoldFly;
class Text;

// The generic reward dialog: grants a list of goods, shows one row per kind (diamonds,
// extra time, hint, delete) with its count, and on Collect flies the diamonds into the head
// bar's counter, shown above the dialog, before it closes.
class RewardDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "RewardDialog";
    // Back taps BtOK.
    Button* BackButton() const override { return BtOK; }
    // Enter taps BtOK too.
    Button* DefaultButton() const override { return BtOK; }
    bool ShowsBalance() const override { return true; }
    // Horizontal distance between the centres of the shown rows, design pixels.
    static constexpr float kRowSpacing = 150.0f;

    GoldFly* CoinFly = nullptr;
    Node* DiamondObject = nullptr;
    Text* TextDiamondCount = nullptr;
    Node* AddTimeObject = nullptr;
    Text* AddTimeText = nullptr;
    Node* HintObject = nullptr;
    Text* HintText = nullptr;
    Node* DeleteObject = nullptr;
    Text* DeleteText = nullptr;
    Button* BtOK = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();

    // Grants the goods (diamonds only when !bAdded: the caller may have paid them already),
    // shows their rows and opens the dialog; closeAction runs once when it has closed.
    // sPlace names the source for the caller's bookkeeping; it changes nothing here.
    void Show(const std::string& sPlace, const std::vector<GoodsInfo>& goodsList, bool bAdded,
              std::function<void()> closeAction);
    void OnClickBtClose();
    // Also refreshes the screen's header.
    void Hide() override;

    bool CoinAdded() const { return m_bCoinAdd; }

private:
    void ShowRow(Node* row, Text* count, int num);
    // Centres the shown rows side by side, in list order.
    void ArrangeRows();
    void RunCloseAction();

    struct ShownRow {
        Node* row = nullptr;
        int count = 0;
    };

    bool m_bCoinAdd = false;
    std::function<void()> m_actionClose;
    std::vector<ShownRow> m_shownRows;
    float m_fRowsY = 0;
};

}  // namespace manna
