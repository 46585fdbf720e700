#pragma once

class QApplication;

namespace app {

class MainWindow;

// Prepares the application (French texts, fonts, theme) and builds its window on the splash screen.
class MyApp {
public:
    static void prepare(QApplication& application);
    static MainWindow* build();
};

} // namespace app
