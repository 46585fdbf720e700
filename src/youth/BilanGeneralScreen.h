#pragma once

#include "core/format/Money.h"
#include "core/session/ChurchName.h"
#include "core/ui/LatestRequest.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;

namespace core::ui {
class LoadView;
}

namespace youth {

// "Bilan Général": the dues collected, the youth expenses and what remains, for a year and either one
// month or the whole year, in a dialog of its own.
class BilanGeneralScreen : public QWidget {
    Q_OBJECT
public:
    explicit BilanGeneralScreen(const core::SessionChurch& church, QWidget* parent = nullptr);

    QString egliseLocale() const { return m_church.name().value_or(QString()); }

    void _fetchBilanData();
    void selectYear(int year);
    // A month name, or none for the whole year.
    void selectMonth(const std::optional<QString>& month);

    // What the dialog shows, for its tests: "loading", "error" or "figures".
    QString shownView() const;
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    QList<int> years() const { return m_years; }
    // The colour of "Solde Restant": the error colour while the balance is below zero.
    QColor soldeColour() const { return m_soldeColour; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render();

    core::SessionChurch m_church;
    core::ui::LatestRequest m_load;
    std::optional<QString> m_errorMessage;
    core::format::Money m_totalCotisations;
    core::format::Money m_totalDepenses;
    core::format::Money m_soldeRestant;
    QColor m_soldeColour;
    int m_selectedYear = 0;
    std::optional<QString> m_selectedMonth;
    QList<int> m_years;

    QComboBox* m_year = nullptr;
    QComboBox* m_month = nullptr;
    core::ui::LoadView* m_view = nullptr;
    QLabel* m_cotisationsLabel = nullptr;
    QLabel* m_depensesLabel = nullptr;
    QLabel* m_soldeLabel = nullptr;
    QLabel* m_soldeTitle = nullptr;
    QLabel* m_soldeIcon = nullptr;
};

} // namespace youth
