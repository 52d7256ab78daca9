// The floor the game's start-up and memory are measured against: a Qt
// Widgets program with a main window and one label, built like the game.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Minimal");
    window.setCentralWidget(new QLabel("Current Score", &window));
    window.show();
    return app.exec();
}
