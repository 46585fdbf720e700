#pragma once

#include "shared/meetings/MeetingListPage.h"

namespace youth {

// The youth organisation's meetings: the meeting list below YULMARO/, its cards reading the
// attachment with "Lire le fichier" and offering a change still to come.
class ListeReunionsDovuduzScreenYULMARO : public shared::MeetingListPage {
    Q_OBJECT
public:
    explicit ListeReunionsDovuduzScreenYULMARO(QWidget* parent = nullptr);

protected:
    shared::MeetingCard* makeCard(const shared::Reunion& reunion,
                                  shared::MeetingCard::DeleteCallback onDelete,
                                  shared::MeetingCard::EditCallback onEdit) const override;
    QWidget* makeEntryForm(std::function<void()> onSaved) const override;
};

} // namespace youth
