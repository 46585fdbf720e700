#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;
class QStackedWidget;

namespace core::ui {
class OutlinedField;
} // namespace core::ui

namespace finances {

// Adds one expense category for the session church; the whole content of the dialog the category
// list opens. A save that succeeds closes the dialog with true.
class SaisieTypeDepenseScreen : public QWidget {
    Q_OBJECT
public:
    explicit SaisieTypeDepenseScreen(QWidget* parent = nullptr);

    bool isBusy() const { return m_isLoading; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _recupererEgliseLocale();
    void _ajouterTypeDepense();
    void _showSnackBar(const QString& message, const QColor& colour);
    void setBusy(bool busy);

    core::ui::OutlinedField* m_libelleController = nullptr;
    std::optional<QString> m_egliseLocale;
    bool m_isLoading = false;
    QStackedWidget* m_action = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace finances
