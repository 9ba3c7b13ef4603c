// SPDX-License-Identifier: MIT
// Soak of the main window, run by bench/soak.sh: the real program's windows and dialogs (Form1
// after the splash window's hand-off, the Russian message and input boxes) play a number of
// guessing series one after another, and the resident memory of the process is printed as it goes.
// A player in this program answers each dialog as it opens, from a timer inside the dialog's own
// event loop. Each series has three games: one won by halving the range on the hints, one with an
// invalid entry answered Yes and then lost with seven guesses of 0.5 (valid, never right), and the
// series ends at the loss dialog's No.
//   bench_soakseries [series]   (default 1000)
// Prints "series N rss KiB" at the checkpoints, then "done"; ends with 0 when every series went as
// planned.

#include "platform/runtime.h"
#include "windows/form1.h"
#include "windows/form3.h"
#include "windows/program.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "soak: %s\n", qUtf8Printable(what));
    std::exit(1);
}

class Player : public QObject
{
public:
    explicit Player(Form1 &main)
        : hint(main.findChild<QLabel *>(QStringLiteral("Label1")))
    {
        if (!hint)
            fail(QStringLiteral("the main window has no Label1"));
        connect(&timer, &QTimer::timeout, this, &Player::answer);
        timer.start(1);
    }

    void startSeries()
    {
        game = 0;
        startGame();
        wins = 0;
        summaries = 0;
    }

    int wins = 0;
    int summaries = 0;

private:
    void startGame()
    {
        ++game;
        low = 1;
        high = 100;
        lastGuess = 0;
        typedInvalid = false;
        losingGuesses = 0;
    }

    void answer()
    {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        if (auto *input = qobject_cast<QInputDialog *>(dialog)) {
            input->setTextValue(nextGuess());
            input->accept();
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box)
            fail(QStringLiteral("an unknown dialog: ") + dialog->windowTitle());
        const QString title = box->windowTitle();
        QString button = DialogButtons::no;
        if (title == QStringLiteral("Запрос к игроку:")) {
            ++wins;
            button = DialogButtons::yes;
            startGame();
        } else if (title == QStringLiteral("Ошибка:")) {
            button = DialogButtons::yes;
        } else if (title == QStringLiteral("До встречи...")) {
            ++summaries;
            if (box->text() != QStringLiteral("Вы угадали число 1 раз(а)"))
                fail(QStringLiteral("the summary says: ") + box->text());
            button = DialogButtons::ok;
        } else if (title != QStringLiteral("В следующий раз получится...")) {
            fail(QStringLiteral("an unexpected box: ") + title);
        }
        for (QAbstractButton *candidate : box->findChildren<QAbstractButton *>()) {
            if (candidate->text() == button) {
                candidate->click();
                return;
            }
        }
        fail(QStringLiteral("no button ") + button + QStringLiteral(" in ") + title);
    }

    QString nextGuess()
    {
        if (game == 1) {
            // Halving: the hint of the last guess tells which half the number is in.
            if (lastGuess != 0) {
                if (hint->text() == QStringLiteral("Больше"))
                    low = lastGuess + 1;
                else
                    high = lastGuess - 1;
            }
            if (low > high)
                fail(QStringLiteral("the hints do not add up"));
            lastGuess = (low + high) / 2;
            return QString::number(lastGuess);
        }
        if (!typedInvalid) {
            typedInvalid = true;
            return QStringLiteral("abc");
        }
        if (++losingGuesses > 7)
            fail(QStringLiteral("an eighth guess asked for"));
        return QStringLiteral("0.5");
    }

    QLabel *hint;
    QTimer timer;
    int game = 0;
    int low = 1, high = 100, lastGuess = 0;
    bool typedInvalid = false;
    int losingGuesses = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int seriesWanted = argc > 1 ? std::atoi(argv[1]) : 1000;
    Program program(app);
    Runtime &runtime = program.runtime();

    QTimer::singleShot(500, [&] {
        Form3 *splash = runtime.loaded<Form3>();
        Form1 *main = runtime.loaded<Form1>();
        if (!splash || !main)
            fail(QStringLiteral("the splash window and the hidden main window are not loaded"));
        auto *play = splash->findChild<QAbstractButton *>(QStringLiteral("Command1"));
        if (!play)
            fail(QStringLiteral("no Command1 button on the splash window"));
        play->click();
        QAction *newGame = main->findChild<QAction *>(QStringLiteral("New_game"));
        if (!newGame)
            fail(QStringLiteral("no New_game menu item"));
        Player player(*main);
        std::printf("series 0 rss %ld KiB\n", residentKiB());
        for (int series = 1; series <= seriesWanted; ++series) {
            player.startSeries();
            newGame->trigger(); // the whole series runs inside
            if (player.summaries != 1 || player.wins != 1)
                fail(QStringLiteral("series %1 went otherwise than planned").arg(series));
            // Let deferred deletions and repaints happen, as between a player's series.
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (series == 1 || series == 10 || series % 100 == 0) {
                std::printf("series %d rss %ld KiB\n", series, residentKiB());
                std::fflush(stdout);
            }
        }
        std::printf("done\n");
        runtime.unloadAll();
    });
    return app.exec();
}
