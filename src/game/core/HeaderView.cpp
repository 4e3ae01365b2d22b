#include "game/core/HeaderView.h"

namespace manna {

HeaderView* HeaderView::current = nullptr;

HeaderView::~HeaderView() {
    if (current == this) {
        current = nullptr;
    }
}

}  // namespace manna
