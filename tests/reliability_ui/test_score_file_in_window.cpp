// The real main window and its High Scores window against what a player's
// system may hold: a home or data folder whose name is not UTF-8, names in
// an older file that hold control bytes, another copy of the game that keeps
// the table locked, and windows opened and closed again and again.

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "game/random_sources.h"
#include "scores/high_score_record.h"
#include "scores/record_file.h"
#include "scores/score_folder.h"
#include "scores/shown_path.h"
#include "tests/reliability/lock_holder.h"
#include "tests/support/test_window.h"
#include "ui/desktop/fonts.h"
#include "ui/windows/dropling_main_window.h"
#include "ui/windows/game_icon.h"
#include "ui/windows/high_scores_window.h"

namespace {

namespace fs = std::filesystem;
using huestack::HighScoreRecord;
using huestack::ui::DroplingMainWindow;
using huestack::ui::Dropling2;

constexpr char kInUse[] = "the table is in use by another copy of the game";

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Sets an environment variable, or clears it, for one test, and puts back
// what was there.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* before = std::getenv(name)) before_ = before;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;
    ~EnvironmentVariable() {
        if (before_) {
            ::setenv(name_, before_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> before_;
};

// The main window with its real High Scores and Sub Totals windows, over the
// score file the test names (none: the usual place).
struct Game {
    explicit Game(std::optional<fs::path> scoreFile = std::nullopt) {
        const auto start = std::chrono::steady_clock::now();
        parts.emplace(random, huestack::testing::TestWindow::Choices{
                                  .realWindows = true,
                                  .scoreFile = scoreFile ? *scoreFile : huestack::DefaultScoreFile()});
        startSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        window = parts->window.get();
    }

    Dropling2* HighScores() {
        window->ShowHighScores();
        return qobject_cast<Dropling2*>(window->HighScoresWindow());
    }

    std::vector<std::string> Messages() const { return parts->dialogs.MessageTexts(); }

    huestack::SeededRandom random{3};
    std::optional<huestack::testing::TestWindow> parts;
    DroplingMainWindow* window = nullptr;
    double startSeconds = 0;
};

QByteArray Raw(const std::string& bytes) { return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())); }

}  // namespace

class TestScoreFileInWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void aFolderThatIsNotUtf8KeepsTheTableInsideItself_data();
    void aFolderThatIsNotUtf8KeepsTheTableInsideItself();
    void aFolderThatCannotBeMadeIsNamedByItsBytes();
    void aDataFolderOfFourThousandBytesKeepsTheReasonInSight();
    void controlBytesInAStoredNameKeepTheRowsColumns();
    void aLockHeldByAnotherProcessDelaysTheStartWithABox();
    void aLockHeldByAnotherProcessLeavesTheTableShownAndTheWindowOpen();
    void everyWindowCarriesTheOneIcon();

private:
    fs::path Folder() const { return fs::path(folder_.path().toStdString()); }
    QTemporaryDir folder_;
};

void TestScoreFileInWindow::initTestCase() {
    QVERIFY(folder_.isValid());
    // The data folder is named after the program, as the game's own main sets it.
    QCoreApplication::setApplicationName(QStringLiteral("huestack"));
    huestack::ui::RegisterFontSubstitutes();
}

// Qt's own removal goes through its text for names and cannot reach the
// folders whose names are not UTF-8.
void TestScoreFileInWindow::cleanupTestCase() { fs::remove_all(Folder()); }

void TestScoreFileInWindow::aFolderThatIsNotUtf8KeepsTheTableInsideItself_data() {
    QTest::addColumn<bool>("fromXdg");
    QTest::newRow("HOME") << false;
    QTest::newRow("XDG_DATA_HOME") << true;
}

// A name in Latin-1, as an older system or a restored backup leaves it: the
// byte E9 is no UTF-8. The table is made in that very folder, not in a new
// one beside it whose name reads the same through a replacement mark.
void TestScoreFileInWindow::aFolderThatIsNotUtf8KeepsTheTableInsideItself() {
    QFETCH(bool, fromXdg);
    const fs::path base = Folder() / (fromXdg ? "xdg" : "home");
    fs::create_directories(base);
    const fs::path folder = base / (fromXdg ? "d\xE9ta\x01" : "h\xE9me");
    fs::create_directory(folder);
    const EnvironmentVariable home("HOME", fromXdg ? (base / "elsewhere").native() : folder.native());
    const EnvironmentVariable xdg("XDG_DATA_HOME", fromXdg ? std::optional(folder.native()) : std::nullopt);

    const fs::path expected =
        (fromXdg ? folder / "huestack" : folder / ".local" / "share" / "huestack") / "DroplingHighScore.dat";
    QCOMPARE(Raw(huestack::DefaultScoreFile().native()), Raw(expected.native()));

    Game game;
    QCOMPARE(game.Messages(), std::vector<std::string>{});
    const huestack::RecordBytes blank = HighScoreRecord::Blank().Encode();
    QCOMPARE(Raw(FileBytes(expected)), Raw(std::string(blank.begin(), blank.end())));
    QCOMPARE(NamesIn(base), std::vector<std::string>{folder.filename().native()});
}

// The box names the folder by its bytes: "\xe9" where the byte is, rather
// than a mark that could stand for any byte.
void TestScoreFileInWindow::aFolderThatCannotBeMadeIsNamedByItsBytes() {
    const fs::path base = Folder() / "blocked";
    fs::create_directories(base);
    const fs::path notAFolder = base / "h\xE9me";
    std::ofstream(notAFolder) << "a file where the home should be";
    const EnvironmentVariable home("HOME", notAFolder.native());
    const EnvironmentVariable xdg("XDG_DATA_HOME", std::nullopt);

    Game game;
    const std::vector<std::string> told = game.Messages();
    QCOMPARE(told.size(), std::size_t{1});
    const std::string shownHome = huestack::ShownPath(base.native()) + "/h\\xe9me";
    QVERIFY2(told[0].find("\"" + shownHome + "/.local/share/huestack/DroplingHighScore.dat\"") != std::string::npos,
             told[0].c_str());
    QVERIFY2(told[0].find("Not a directory") != std::string::npos, told[0].c_str());
    // What the box shows is the text itself, with no byte lost on the way.
    QCOMPARE(QString::fromUtf8(Raw(told[0])).toUtf8(), Raw(told[0]));
    QCOMPARE(NamesIn(base), std::vector<std::string>{"h\xE9me"});
}

// A data folder as long as the system takes a path: the box names the file
// by the start and the end of its path, and the reason stays in sight after
// it rather than thousands of characters further on.
void TestScoreFileInWindow::aDataFolderOfFourThousandBytesKeepsTheReasonInSight() {
    std::string folder = Folder().native() + "/long";
    while (folder.size() < 4075) folder += "/" + std::string(200, 'd');
    folder.resize(4075);
    const EnvironmentVariable xdg("XDG_DATA_HOME", folder);

    Game game;
    const std::vector<std::string> told = game.Messages();
    QCOMPARE(told.size(), std::size_t{1});
    const std::string& box = told[0];
    QVERIFY2(box.starts_with("The high-score file \"" + folder.substr(0, 30)), box.c_str());
    QVERIFY2(box.find("\xE2\x80\xA6") != std::string::npos, box.c_str());  // the … of the middle left out
    QVERIFY2(box.ends_with("ddd/huestack/DroplingHighScore.dat\" could not be read: File name too long."), box.c_str());
    const auto characters = static_cast<std::size_t>(QString::fromStdString(box).size());
    QVERIFY2(characters < huestack::kLongestShownPath + 100, box.c_str());
}

// Names pasted into the name box of an older game kept their control bytes.
// Each shows as one placeholder of the table's font; a name of nothing but
// tabs leaves the score and level on the name's row.
void TestScoreFileInWindow::controlBytesInAStoredNameKeepTheRowsColumns() {
    using namespace std::string_literals;
    struct Stored {
        std::string name;  // 25 bytes as the file holds them
        std::int32_t score;
        int controls;
    };
    const std::vector<Stored> stored = {
        {"Tab\there" + std::string(17, ' '), 900, 1},
        {std::string(25, '\t'), 800, 25},
        {"Esc\x1b[2J\x1b]0;x\x07" + std::string(12, ' '), 700, 3},
        {"Nul\0Lf\nDel\x7f"s + std::string(14, ' '), 600, 3},
        {"Undefined\x81" + std::string(15, ' '), 500, 1},
        {std::string(25, '\x1b'), 400, 25},
    };
    const fs::path path = Folder() / "controls" / "DroplingHighScore.dat";
    fs::create_directories(path.parent_path());
    {
        std::ofstream out(path, std::ios::binary);
        for (const Stored& s : stored) {
            HighScoreRecord record;
            std::copy(s.name.begin(), s.name.end(), record.PlayerName.begin());
            record.Score = s.score;
            record.Level = 2;
            const huestack::RecordBytes bytes = record.Encode();
            out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
    }

    Game game(path);
    Dropling2* window = game.HighScores();
    QVERIFY(window != nullptr);
    const auto& rows = window->Rows();
    QCOMPARE(rows.size(), 2 + stored.size());
    const QChar placeholder(char32_t{0x25AF});
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const Dropling2::Row& row = rows[2 + i];
        QCOMPARE(row.size(), std::size_t{4});
        QCOMPARE(row[2].text, QStringLiteral(" %1 ").arg(stored[i].score));
        QCOMPARE(row[2].x, window->TabColumnX(36));
        const QString& name = row[1].text;
        QCOMPARE(name.size(), qsizetype{25});
        QCOMPARE(static_cast<int>(name.count(placeholder)), stored[i].controls);
        for (const QChar c : name) {
            QVERIFY2(c.category() != QChar::Other_Control && c != QChar::ReplacementCharacter,
                     qPrintable(QStringLiteral("row %1: U+%2").arg(i).arg(c.unicode(), 4, 16, QLatin1Char('0'))));
        }
    }
    // The names stay in the file as they were: only the drawing stands in.
    const std::string bytes = FileBytes(path);
    QCOMPARE(Raw(bytes.substr(0, 25)), Raw(stored[0].name));
    QCOMPARE(Raw(bytes.substr(31, 25)), Raw(stored[1].name));
}

void TestScoreFileInWindow::aLockHeldByAnotherProcessDelaysTheStartWithABox() {
    const fs::path folder = Folder() / "locked-start";
    fs::create_directories(folder);
    const huestack::reliability::LockHolder holder(folder);
    QVERIFY(holder.Locked());

    Game game(folder / "DroplingHighScore.dat");
    std::printf("[figures] a start with the table's folder locked by another process: %.2f s to the window\n",
                game.startSeconds);
    const std::vector<std::string> told = game.Messages();
    QCOMPARE(told.size(), std::size_t{1});
    QVERIFY2(told[0].find(kInUse) != std::string::npos, told[0].c_str());
    QVERIFY2(told[0].find("its folder \"" + huestack::ShownPath(folder.native()) + "\"") != std::string::npos,
             told[0].c_str());
    QVERIFY2(holder.StillHolding(), "the start waited for the other copy to let the table go");
    game.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(&*game.window));
    QCOMPARE(QString::fromStdString(game.window->Game().State().lblHighScore.Text()), QStringLiteral("0"));
}

void TestScoreFileInWindow::aLockHeldByAnotherProcessLeavesTheTableShownAndTheWindowOpen() {
    const fs::path folder = Folder() / "locked-table";
    const fs::path path = folder / "DroplingHighScore.dat";
    fs::create_directories(folder);
    HighScoreRecord ann;
    ann.SetPlayerName("Ann");
    ann.Score = 5000;
    const std::array<HighScoreRecord, 2> records{ann, HighScoreRecord::Blank()};
    huestack::HighScoreFile(path).Replace(records);
    const std::string before = FileBytes(path);

    const huestack::reliability::LockHolder holder(folder);
    QVERIFY(holder.Locked());
    Game game(path);
    QCOMPARE(game.Messages(), std::vector<std::string>{});  // nothing to write at this start

    QPointer<Dropling2> window = game.HighScores();
    QVERIFY(window);
    QCOMPARE(game.Messages().size(), std::size_t{1});
    QVERIFY(game.Messages()[0].find(kInUse) != std::string::npos);
    QCOMPARE(window->Rows().size(), std::size_t{3});
    QCOMPARE(window->Rows()[2][2].text, QStringLiteral(" 5000 "));

    // Clear Scores answered Yes: told again, and the window stays on its table.
    game.parts->dialogs.yesNoAnswers.push_back(true);
    QAction* clear = window->findChild<QAction*>(QStringLiteral("mnuClearScores"));
    QVERIFY(clear != nullptr);
    clear->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(window, "the window closed on a table it did not clear");
    QCOMPARE(game.Messages().size(), std::size_t{2});
    QVERIFY(game.Messages()[1].find(kInUse) != std::string::npos);
    QCOMPARE(Raw(FileBytes(path)), Raw(before));
    QCOMPARE(QString::fromStdString(game.window->Game().State().lblHighScore.Text()), QStringLiteral("5000"));
    QVERIFY(holder.StillHolding());
}

// The icon is made once: every window opened shows that same icon rather
// than a new one of its own, which would cost memory with every window.
void TestScoreFileInWindow::everyWindowCarriesTheOneIcon() {
    const fs::path path = Folder() / "icons" / "DroplingHighScore.dat";
    Game game(path);
    const qint64 icon = huestack::ui::GameIcon().cacheKey();
    QCOMPARE(huestack::ui::GameIcon().cacheKey(), icon);
    QCOMPARE(game.window->windowIcon().cacheKey(), icon);
    for (int i = 0; i < 3; ++i) {
        QPointer<Dropling2> scores = game.HighScores();
        QVERIFY(scores);
        QCOMPARE(scores->windowIcon().cacheKey(), icon);
        game.window->ShowSubTotals();
        QPointer<QWidget> subTotals = game.window->SubTotalsWindow();
        QVERIFY(subTotals);
        QCOMPARE(subTotals->windowIcon().cacheKey(), icon);
        scores->close();
        subTotals->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!scores && !subTotals);
    }
}

QTEST_MAIN(TestScoreFileInWindow)
#include "test_score_file_in_window.moc"
