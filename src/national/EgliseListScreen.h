/*
 * Declares a page that goes from a loading ring to either its cards or a failure text, and exposes
 * which of them it shows.
 */
#pragma once

#include "national/Eglise.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace core::ui {
class StaggeredColumn;
}

namespace national {

// Every church with its member counts, one card each, loaded once.
class EgliseListScreen : public QWidget {
    Q_OBJECT
public:
    explicit EgliseListScreen(QWidget* parent = nullptr);

    // Empty unless the failure page is the one on show.
    QString errorText() const;
    const QList<Eglise>& eglises() const { return m_eglises; }
    bool isLoading() const;

private:
    void fetchEglises();
    QWidget* card(const Eglise& eglise);

    QList<Eglise> m_eglises;
    // Page order is fixed: ring, failure, list.
    QStackedWidget* m_body = nullptr;
    QLabel* m_error = nullptr;
    core::ui::StaggeredColumn* m_list = nullptr;
};

} // namespace national
