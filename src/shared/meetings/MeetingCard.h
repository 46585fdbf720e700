#pragma once

#include "shared/meetings/MeetingApi.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace shared {

// What differs between the organisations' meeting cards.
struct MeetingCardSetup {
    ReunionEndpoints endpoints = {}; // the attachment folder
    QString openText = QStringLiteral("Voir le PDF");
    QString openIcon = QStringLiteral("picture_as_pdf");
    QString deleteToolTip = {};
    int agendaLines = 2;
};

// One meeting of the meeting list: its day, times, agenda, participants and attachment, with a
// button that opens the attachment in the document viewer and one that asks for its deletion, and
// one that asks for its change when the list gives `onEdit`.
class MeetingCard : public QWidget {
    Q_OBJECT
public:
    using DeleteCallback = std::function<void(std::optional<qint64> id)>;
    using EditCallback = std::function<void(const Reunion& reunion)>;

    MeetingCard(const Reunion& reunion, const MeetingCardSetup& setup, DeleteCallback onDelete,
                EditCallback onEdit = {}, QWidget* parent = nullptr);

    const Reunion& reunion() const { return m_reunion; }
    // The day as the card shows it: "05/03/2024", or "Date non spécifiée".
    static QString dateText(const std::optional<QString>& dateReunion);
    // The attachment's address, none when the meeting has none (or one that cannot be fetched).
    std::optional<QUrl> attachmentUrl() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* _buildInfoRow(const QString& icon, const QColor& color, const QString& label,
                           const QString& value, const QFont& valueFont, bool isMultiline = false);
    void openAttachment();

    Reunion m_reunion;
    MeetingCardSetup m_setup;
    DeleteCallback m_onDelete;
    EditCallback m_onEdit;
};

} // namespace shared
