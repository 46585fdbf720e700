#pragma once

#include "shared/board/BoardMemberListPage.h"

namespace youth {

// The youth bureau of the session church as a grid of cards: search by name or post, add, delete
// after a confirmation, and a PDF report of the members shown. Members are not changed here.
class ListeMembresBureauYULMARO : public shared::BoardMemberListPage {
    Q_OBJECT
public:
    explicit ListeMembresBureauYULMARO(QWidget* parent = nullptr);

protected:
    QWidget* makeEntryForm() const override;
};

} // namespace youth
