#include "youth/ListeReunionsDovuduzScreenYULMARO.h"

#include "youth/EnregistrerReunionPage.h"
#include "youth/ReunionApiYULMARO.h"

#include "core/ui/Navigator.h"
#include "viewer/PdfWebViewPage.h"

namespace youth {

namespace {

shared::MeetingListSetup youthReunionList()
{
    shared::MeetingListSetup setup;
    setup.endpoints = youthReunions();
    shared::MeetingCardSetup card;
    card.endpoints = youthReunions();
    card.openText = QStringLiteral("Lire le fichier");
    card.openIcon = QStringLiteral("file_open");
    card.deleteToolTip = QStringLiteral("Supprimer cette réunion");
    card.agendaLines = 3;
    card.openDocument = [](QWidget* from, const QString& url, const QString& title) {
        if (core::ui::Navigator* navigator = core::ui::Navigator::of(from))
            navigator->push(new viewer::PdfWebViewPage(url, title));
    };
    setup.card = [card](const shared::Reunion& reunion, shared::MeetingCard::DeleteCallback onDelete,
                        shared::MeetingCard::EditCallback onEdit) {
        return new shared::MeetingCard(reunion, card, std::move(onDelete), std::move(onEdit));
    };
    setup.emptyIcon = QStringLiteral("event_note");
    setup.addIcon = QStringLiteral("add_circle");
    setup.editButton = true;
    setup.entryForm = [](std::function<void()> onSaved) {
        return new EnregistrerReunionPage(std::move(onSaved));
    };
    return setup;
}

} // namespace

ListeReunionsDovuduzScreenYULMARO::ListeReunionsDovuduzScreenYULMARO(QWidget* parent)
    : shared::MeetingListPage(youthReunionList(), parent)
{
    setObjectName(QStringLiteral("ListeReunionsDovuduzScreenYULMARO"));
}

} // namespace youth
