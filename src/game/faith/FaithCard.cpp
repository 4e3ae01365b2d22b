/*
 * Fills one card's nodes from the values given to Init: face and name are active only when
 * unLocked is true, the card back only when it is false, so calling Init again refreshes the whole
 * card.
 */
#include "game/faith/FaithCard.h"

#include <string>

#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/Node.h"
#include "engine/Text.h"

namespace manna {

void FaithCard::Bind(LayoutBinder& binder) {
    MANNA_BIND(binder, CardImage);
    MANNA_BIND(binder, LockedImage);
    MANNA_BIND(binder, Name);
}

void FaithCard::Init(int cardId, bool unLocked, const std::string& face, const std::string& name) {
    _faithCardID = cardId;
    CardImage->sprite = face;
    CardImage->GetNode()->SetActive(unLocked);
    Name->text = name;
    Name->GetNode()->SetActive(unLocked);
    LockedImage->SetActive(!unLocked);
}

}  // namespace manna
