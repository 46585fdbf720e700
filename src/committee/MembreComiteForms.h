#pragma once

#include "committee/MembreComite.h"

#include "shared/board/BoardMemberForm.h"

namespace committee {

using MembreComiteForm = shared::BoardMemberForm;

// Adds a member to the session church's committee: name, post and an optional photo.
class NouveauMembreComite : public shared::BoardMemberEntryForm {
    Q_OBJECT
public:
    explicit NouveauMembreComite(QWidget* parent = nullptr);
};

// Changes the name and the post of one committee member; its id and photo travel back unchanged.
class ModifierMembreEcran : public shared::BoardMemberForm {
    Q_OBJECT
public:
    explicit ModifierMembreEcran(const MembreComite& membre, QWidget* parent = nullptr);

private:
    void _enregistrerModificationMembre();

    QString m_id;        // decimal, empty when the member has none
    QString m_photoPath; // the address the list made of it
};

} // namespace committee
