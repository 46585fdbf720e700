#pragma once

#include "core/ui/LatestRequest.h"
#include "core/ui/LoadView.h"
#include "national/Effectif.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace national {

class ChurchPicker;
class Fade;

// The worship head counts a church recorded, one card per service, for a picked church and,
// optionally, one day.
class ListeEffectifsScreenBN : public QWidget {
    Q_OBJECT
public:
    explicit ListeEffectifsScreenBN(QWidget* parent = nullptr);

    QString state() const; // "loading", "error", "empty", "list"
    QString errorMessage() const { return m_errorMessage; }
    QString errorIcon() const { return m_errorIconName; }
    std::optional<QString> selectedEglise() const { return m_selectedEgliseLocale; }
    QStringList eglises() const { return m_eglisesLocales; }
    const QList<Effectif>& effectifs() const { return m_effectifs; }
    QString dateText() const;

    // A day picked in the date picker (none: cleared).
    void setDay(const std::optional<QDate>& day);
    void chooseChurch(const QString& name);
    void _fetchEffectifs();

private:
    void _fetchEglisesLocales();
    void refresh();
    QWidget* _buildEffectifItem(const Effectif& record);

    QList<Effectif> m_effectifs;
    bool m_isLoading = false;
    QString m_errorMessage;
    QString m_errorIconName;
    std::optional<QDate> m_selectedDate;
    QStringList m_eglisesLocales;
    std::optional<QString> m_selectedEgliseLocale;
    core::ui::LatestRequest m_request;

    QLineEdit* m_dateField = nullptr;
    QToolButton* m_clearDate = nullptr;
    ChurchPicker* m_picker = nullptr;
    core::ui::LoadView* m_body = nullptr;
    QWidget* m_cards = nullptr;
    QVBoxLayout* m_cardColumn = nullptr;
    Fade* m_fade = nullptr;
};

} // namespace national
