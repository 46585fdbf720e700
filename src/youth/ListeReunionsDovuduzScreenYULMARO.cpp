/*
 * Supplies the shared meeting list page with the youth endpoints, icons, card texts and entry
 * form. The settings go to the base constructor, while the two overrides hand over a ready card or
 * form when the base asks for one, so the running of the list itself is left to the base class.
 */
#include "youth/ListeReunionsDovuduzScreenYULMARO.h"

#include "youth/EnregistrerReunionPage.h"
#include "youth/ReunionApiYULMARO.h"

namespace youth {

ListeReunionsDovuduzScreenYULMARO::ListeReunionsDovuduzScreenYULMARO(QWidget* parent)
    : shared::MeetingListPage({.endpoints = youthReunions(),
                               .emptyIcon = QStringLiteral("event_note"),
                               .addIcon = QStringLiteral("add_circle")},
                              parent)
{
    setObjectName(QStringLiteral("ListeReunionsDovuduzScreenYULMARO"));
}

shared::MeetingCard*
ListeReunionsDovuduzScreenYULMARO::makeCard(const shared::Reunion& reunion,
                                            shared::MeetingCard::DeleteCallback onDelete,
                                            shared::MeetingCard::EditCallback onEdit) const
{
    // Built on the first call and then reused for later cards, so nothing in it may depend on one
    // reunion; what differs per card travels in the other arguments.
    static const shared::MeetingCardSetup card{.endpoints = youthReunions(),
                                               .openText = QStringLiteral("Lire le fichier"),
                                               .openIcon = QStringLiteral("file_open"),
                                               .deleteToolTip = QStringLiteral("Supprimer cette réunion"),
                                               .agendaLines = 3};
    return new shared::MeetingCard(reunion, card, std::move(onDelete), std::move(onEdit));
}

QWidget* ListeReunionsDovuduzScreenYULMARO::makeEntryForm(std::function<void()> onSaved) const
{
    return new EnregistrerReunionPage(std::move(onSaved));
}

} // namespace youth
