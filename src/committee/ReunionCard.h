#pragma once

#include "committee/ReunionApi.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace committee {

// One meeting of the meeting list: its day, times, agenda, participants and attachment, with a
// button that opens the attachment in the document viewer and one that asks for its deletion.
class ReunionCard : public QWidget {
    Q_OBJECT
public:
    using DeleteCallback = std::function<void(std::optional<qint64> id)>;

    ReunionCard(const Reunion& reunion, DeleteCallback onDelete, QWidget* parent = nullptr);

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
    DeleteCallback m_onDelete;
};

} // namespace committee
