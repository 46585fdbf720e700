#include "committee/ReunionCard.h"

#include "core/ui/Navigator.h"
#include "viewer/PdfWebViewPage.h"

namespace committee {

ReunionCard::ReunionCard(const Reunion& reunion, DeleteCallback onDelete, QWidget* parent)
    : shared::MeetingCard(reunion, setup(), std::move(onDelete), {}, parent)
{
}

const shared::MeetingCardSetup& ReunionCard::setup()
{
    static const shared::MeetingCardSetup cardSetup = [] {
        shared::MeetingCardSetup built;
        built.endpoints = localChurchReunions();
        built.openDocument = [](QWidget* from, const QString& url, const QString& title) {
            if (core::ui::Navigator* navigator = core::ui::Navigator::of(from))
                navigator->push(new viewer::PdfWebViewPage(url, title));
        };
        return built;
    }();
    return cardSetup;
}

} // namespace committee
