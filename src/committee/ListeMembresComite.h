#pragma once

#include "committee/MembreComite.h"

#include "shared/board/BoardMemberListPage.h"

#include <QList>

namespace committee {

// The committee of the session church as a grid of cards: search by name or post, add, change,
// delete after a confirmation, and a PDF report of the members shown.
class ListeMembresComite : public shared::BoardMemberListPage {
    Q_OBJECT
public:
    explicit ListeMembresComite(QWidget* parent = nullptr);

    QList<MembreComite> membres() const;
    QList<MembreComite> membresAffiches() const;

protected:
    QWidget* makeEntryForm() const override;
    bool offersChange() const override { return true; }
    QWidget* makeEditForm(const shared::BoardMember& membre) const override;
};

} // namespace committee
