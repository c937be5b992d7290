#include "utility/nxlogschreiber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRecursiveMutex>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "utility/textzeilendatei.h"

namespace {

constexpr auto kWarteNachFehler = std::chrono::milliseconds(50);
// Lines written with one opening of their file at most.
constexpr int kZeilenJeSchreiben = 500;
// How long the first line of a burst waits for the next ones: a busy thread that logs a line
// per action (the database worker) would otherwise cost an opening of the file, its lock and
// its check per line, far more than the line itself.
constexpr auto kSammelzeit = std::chrono::milliseconds(10);

// Holds an exclusive lock on an open file for the lifetime of one write.
class FileLock
{
public:
    explicit FileLock(int aHandle) : fHandle(aHandle), fLocked(::flock(aHandle, LOCK_EX | LOCK_NB) == 0) {}
    ~FileLock()
    {
        if (fLocked)
            ::flock(fHandle, LOCK_UN);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool locked() const { return fLocked; }

private:
    int fHandle;
    bool fLocked;
};

// The receiver and its lock are never destroyed: the drain at the process's end (an exit
// handler registered before them) may still report through them.
QRecursiveMutex& MelderSperre()
{
    static auto* sperre = new QRecursiveMutex;
    return *sperre;
}

std::function<void(const QString&)>& Melder()
{
    static auto* melder = new std::function<void(const QString&)>;
    return *melder;
}

void Melde(const QString& aText)
{
    QMutexLocker sperre(&MelderSperre());
    if (Melder())
        Melder()(aText);
    else
        qWarning("%s", qUtf8Printable(aText));
}

// The move of the "current" file to its dated name when a new day begins.
tl::expected<void, QString> Umbenennen(const QString& aDatei, const QString& aNach)
{
    if (!QFileInfo::exists(aDatei))
        return {};
    if (!QFile::rename(aDatei, aNach))
        return tl::unexpected(QStringLiteral("could not rename logfile \"%1\" to \"%2\".").arg(aDatei, aNach));
    return {};
}

tl::expected<void, QString> EinVersuch(const TNxLogZeile& aKopf, const QByteArray& aBytes, bool aUmbenennen)
{
    // Without the folder there is no file to move.
    if (aUmbenennen) {
        if (auto umbenannt = Umbenennen(aKopf.Datei, aKopf.UmbenennenNach); !umbenannt)
            return umbenannt;
    }
    QFile file(aKopf.Datei);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append)) {
        // The folder is made when the file cannot be opened (the first line, or the folder was
        // removed meanwhile), not before every write.
        if (!QDir().mkpath(aKopf.Ordner))
            return tl::unexpected(QStringLiteral("could not create folder \"%1\".").arg(aKopf.Ordner));
        if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
            return tl::unexpected(QStringLiteral("\"%1\": %2").arg(aKopf.Datei, file.errorString()));
    }
    // Other writers of the same file (another process) are shut out while the lines are
    // written; they fail and retry.
    FileLock lock(file.handle());
    if (!lock.locked())
        return tl::unexpected(QStringLiteral("logfile \"%1\" is locked by another writer.").arg(aKopf.Datei));

    // A line a stopped process left half written would swallow the next one. The warning cannot
    // go through a logger: it would queue behind itself.
    const tl::expected<QByteArray, QString> fragment = EntferneBruchstueck(file);
    if (!fragment)
        return tl::unexpected(fragment.error());
    if (!fragment->isEmpty())
        qWarning("%s", qUtf8Printable(BruchstueckWarnung(aKopf.Datei, *fragment)));
    // No half line is left behind for the next attempt to follow.
    return SchreibeGanzeZeilen(file, aBytes);
}

// ---- The crash path: only calls that are safe in a signal handler -------------------------------

void NotSchlafen(int aMs)
{
    timespec dauer{0, static_cast<long>(aMs) * 1000000L};
    while (::nanosleep(&dauer, &dauer) != 0 && errno == EINTR) {
    }
}

void NotSchreiben(int aHandle, const QByteArray& aBytes)
{
    const char* daten = aBytes.constData();
    auto rest = static_cast<size_t>(aBytes.size());
    while (rest > 0) {
        const ssize_t geschrieben = ::write(aHandle, daten, rest);
        if (geschrieben < 0 && errno == EINTR)
            continue;
        if (geschrieben <= 0)
            return;
        daten += geschrieben;
        rest -= static_cast<size_t>(geschrieben);
    }
}

// Opens a log file for appending, making its folders when missing (the first lines of a run).
int NotOeffnen(const QByteArray& aPfad)
{
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
    int handle = ::open(aPfad.constData(), flags, 0644);
    if (handle >= 0 || errno != ENOENT)
        return handle;
    std::array<char, 4096> ordner{};
    if (static_cast<size_t>(aPfad.size()) >= ordner.size())
        return -1;
    for (qsizetype i = 0; i < aPfad.size(); ++i) {
        if (aPfad[i] == '/' && i > 0) {
            ordner[static_cast<size_t>(i)] = '\0';
            (void)::mkdir(ordner.data(), 0755);
        }
        ordner[static_cast<size_t>(i)] = aPfad[i];
    }
    return ::open(aPfad.constData(), flags, 0644);
}

constexpr std::array<int, 5> kAbsturzSignale = {SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE};
std::array<struct sigaction, kAbsturzSignale.size()> GVorherigeBehandlung{};
std::atomic<void (*)()> GAbsturzSchreiben{nullptr};

// Who writes at a crash: nobody yet, a thread (GAbsturzFaden) is writing, written.
enum : int { kAbsturzOffen = 0, kAbsturzSchreibt = 1, kAbsturzGeschrieben = 2 };
std::atomic<int> GAbsturzStand{kAbsturzOffen};
std::atomic<pthread_t> GAbsturzFaden{};
// How long a second crashing thread waits for the first one's writing (which itself waits at
// most 0.2 s for the queue and 1 s for the writer's batch) before the process ends anyway.
constexpr long kZweiterAbsturzWarteMs = 5000;

long MonotonMs()
{
    timespec jetzt{};
    ::clock_gettime(CLOCK_MONOTONIC, &jetzt);
    return static_cast<long>(jetzt.tv_sec) * 1000L + jetzt.tv_nsec / 1000000L;
}

// The memory of one thread's signal stack, with a guard page below it: a handler that overran
// it would fault instead of writing into foreign memory.
class TAbsturzStapel
{
public:
    TAbsturzStapel()
    {
        stack_t vorhanden{};
        // A stack installed before (a sanitizer's) stays: its owner frees it.
        if (::sigaltstack(nullptr, &vorhanden) != 0 || (vorhanden.ss_flags & SS_DISABLE) == 0)
            return;
        const long seite = std::max(::sysconf(_SC_PAGESIZE), 4096L);
        const long mindestens = std::max(::sysconf(_SC_SIGSTKSZ), static_cast<long>(MINSIGSTKSZ));
        // The handler itself needs little; the handler before it (a sanitizer's report) more.
        const auto groesse = static_cast<size_t>((std::max(mindestens * 4, 256L * 1024L) + seite - 1) / seite * seite);
        void* speicher = ::mmap(nullptr, groesse + static_cast<size_t>(seite), PROT_READ | PROT_WRITE,
                                MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (speicher == MAP_FAILED)
            return;
        (void)::mprotect(speicher, static_cast<size_t>(seite), PROT_NONE);
        stack_t neu{};
        neu.ss_sp = static_cast<char*>(speicher) + seite;
        neu.ss_size = groesse;
        if (::sigaltstack(&neu, nullptr) != 0) {
            ::munmap(speicher, groesse + static_cast<size_t>(seite));
            return;
        }
        FSpeicher = speicher;
        FStapel = neu.ss_sp;
        FGroesse = groesse + static_cast<size_t>(seite);
    }
    ~TAbsturzStapel()
    {
        if (!FSpeicher)
            return;
        stack_t jetzt{};
        if (::sigaltstack(nullptr, &jetzt) != 0)
            return;
        if (jetzt.ss_sp == FStapel && (jetzt.ss_flags & SS_DISABLE) == 0) {
            stack_t aus{};
            aus.ss_flags = SS_DISABLE;
            // Still in use (the thread ends inside a handler): the memory stays.
            if (::sigaltstack(&aus, nullptr) != 0)
                return;
        }
        ::munmap(FSpeicher, FGroesse);
    }
    TAbsturzStapel(const TAbsturzStapel&) = delete;
    TAbsturzStapel& operator=(const TAbsturzStapel&) = delete;

private:
    void* FSpeicher = nullptr;
    void* FStapel = nullptr;
    size_t FGroesse = 0;
};

void Absturz(int aSignal, siginfo_t* aInfo, void* aKontext)
{
    int stand = kAbsturzOffen;
    if (GAbsturzStand.compare_exchange_strong(stand, kAbsturzSchreibt)) {
        GAbsturzFaden.store(::pthread_self());
        if (void (*schreiben)() = GAbsturzSchreiben.load())
            schreiben();
        GAbsturzStand.store(kAbsturzGeschrieben);
    } else if (stand == kAbsturzSchreibt && !::pthread_equal(GAbsturzFaden.load(), ::pthread_self())) {
        // Another thread crashed first and writes the queued lines: ending the process now
        // would cut them off. (A fault inside that writing, on its own thread, does not wait.)
        const long bis = MonotonMs() + kZweiterAbsturzWarteMs;
        while (GAbsturzStand.load() != kAbsturzGeschrieben && MonotonMs() < bis)
            NotSchlafen(1);
    }
    // The handler that was there before takes over: a sanitizer's report, or the default end.
    for (size_t i = 0; i < kAbsturzSignale.size(); ++i) {
        if (kAbsturzSignale[i] != aSignal)
            continue;
        const struct sigaction& vorher = GVorherigeBehandlung[i];
        ::sigaction(aSignal, &vorher, nullptr);
        if ((vorher.sa_flags & SA_SIGINFO) != 0 && vorher.sa_sigaction != nullptr) {
            vorher.sa_sigaction(aSignal, aInfo, aKontext);
            return;
        }
        if (vorher.sa_handler != SIG_DFL && vorher.sa_handler != SIG_IGN) {
            vorher.sa_handler(aSignal);
            return;
        }
    }
    // Delivered again once this handler returns, now with the default action (a fault repeats
    // by itself).
    ::raise(aSignal);
}

void AbsturzBehandlungEinrichten(void (*aSchreiben)())
{
    GAbsturzSchreiben.store(aSchreiben);
    for (size_t i = 0; i < kAbsturzSignale.size(); ++i) {
        struct sigaction neu {};
        neu.sa_sigaction = &Absturz;
        // On the thread's own signal stack: an overflowed stack has no room for the handler.
        neu.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&neu.sa_mask);
        ::sigaction(kAbsturzSignale[i], &neu, &GVorherigeBehandlung[i]);
    }
}

} // namespace

void NxLogAbsturzStapel()
{
    thread_local TAbsturzStapel stapel;
}

tl::expected<void, QString> SchreibeNxLogZeilen(const TNxLogZeile& aKopf, const QByteArray& aBytes)
{
    TNxLogZielZustand& ziel = *aKopf.Ziel;
    // A file that failed a moment ago is tried once per line, without waits, until it works.
    int versuche = ziel.Gestoert ? 0 : std::max(aKopf.RetryCount, 0);
    bool umbenennen = !aKopf.UmbenennenNach.isEmpty();
    for (;;) {
        tl::expected<void, QString> ergebnis = EinVersuch(aKopf, aBytes, umbenennen);
        // A failed move is not repeated: the retry writes on into the current file.
        umbenennen = false;
        if (ergebnis) {
            ziel.Gestoert = false;
            ziel.Gemeldet = false;
            return ergebnis;
        }
        if (versuche <= 0) {
            ziel.Gestoert = true;
            if (!ziel.Gemeldet) {
                ziel.Gemeldet = true;
                Melde(QStringLiteral("Die Logdatei kann nicht geschrieben werden: ") + ergebnis.error());
            }
            return ergebnis;
        }
        --versuche;
        std::this_thread::sleep_for(kWarteNachFehler);
    }
}

struct TNxLogSchreiber::TDaten {
    mutable std::mutex Sperre;
    std::condition_variable Arbeit;
    std::condition_variable Fortschritt;
    std::deque<TNxLogZeile> Schlange;
    quint64 Eingereiht = 0;
    quint64 Erledigt = 0;
    bool Ende = false;
    bool Beendet = false;
    bool UeberlaufGemeldet = false;
    // Someone waits for the queued lines (Leeren): they are written without collecting more.
    bool Eilig = false;
    // Writes of callers once the thread has ended; one at a time.
    std::mutex DirektSperre;
    std::thread Faden;
    pthread_t FadenHandle{};
    // The thread has a batch in hand (taken from the queue, not yet written).
    std::atomic<bool> Schreibt{false};

    void Lauf()
    {
        NxLogAbsturzStapel();
        std::vector<TNxLogZeile> stapel;
        for (;;) {
            {
                std::unique_lock<std::mutex> sperre(Sperre);
                Arbeit.wait(sperre, [this] { return Ende || !Schlange.empty(); });
                if (Schlange.empty()) {
                    // From now on callers write their lines themselves.
                    Beendet = true;
                    return;
                }
                if (!Ende && !Eilig && static_cast<int>(Schlange.size()) < kZeilenJeSchreiben) {
                    Arbeit.wait_for(sperre, kSammelzeit, [this] {
                        return Ende || Eilig || static_cast<int>(Schlange.size()) >= kZeilenJeSchreiben;
                    });
                }
                Eilig = false;
                stapel.clear();
                while (!Schlange.empty()) {
                    stapel.push_back(std::move(Schlange.front()));
                    Schlange.pop_front();
                }
                Schreibt.store(true);
            }
            Schreibe(stapel);
            Schreibt.store(false);
            {
                std::lock_guard<std::mutex> sperre(Sperre);
                Erledigt += stapel.size();
                if (Schlange.empty())
                    UeberlaufGemeldet = false;
            }
            Fortschritt.notify_all();
        }
    }

    // In a fatal signal's handler: the batch the thread has in hand is written first (it takes
    // no further one meanwhile: the queue stays locked), then the queued lines, with plain file
    // calls. A lock held by a crashed thread leaves the lines unread.
    void Notschreiben()
    {
        bool gesperrt = false;
        for (int i = 0; i < 200 && !(gesperrt = Sperre.try_lock()); ++i)
            NotSchlafen(1);
        if (!gesperrt)
            return;
        if (!pthread_equal(pthread_self(), FadenHandle))
            for (int i = 0; i < 1000 && Schreibt.load(); ++i)
                NotSchlafen(1);
        std::size_t i = 0;
        while (i < Schlange.size()) {
            const QByteArray& pfad = Schlange[i].Pfad;
            const int handle = pfad.isEmpty() ? -1 : NotOeffnen(pfad);
            std::size_t j = i;
            for (; j < Schlange.size() && Schlange[j].Pfad == pfad; ++j)
                if (handle >= 0)
                    NotSchreiben(handle, Schlange[j].Bytes);
            if (handle >= 0)
                ::close(handle);
            i = std::max(j, i + 1);
        }
        // The queue stays locked: the process is ending, and nothing is written twice.
    }

    // Consecutive lines of one file go in one opening of it.
    static void Schreibe(const std::vector<TNxLogZeile>& aStapel)
    {
        std::size_t i = 0;
        while (i < aStapel.size()) {
            const TNxLogZeile& kopf = aStapel[i];
            QByteArray bytes = kopf.Bytes;
            std::size_t j = i + 1;
            while (j < aStapel.size() && j - i < kZeilenJeSchreiben && aStapel[j].Ziel == kopf.Ziel
                   && aStapel[j].Datei == kopf.Datei && aStapel[j].UmbenennenNach.isEmpty()) {
                bytes += aStapel[j].Bytes;
                ++j;
            }
            (void)SchreibeNxLogZeilen(kopf, bytes);
            i = j;
        }
    }
};

TNxLogSchreiber::TNxLogSchreiber() : F(std::make_unique<TDaten>())
{
    F->Faden = std::thread([this] { F->Lauf(); });
    F->FadenHandle = F->Faden.native_handle();
}

TNxLogSchreiber::~TNxLogSchreiber()
{
    Beenden();
}

TNxLogSchreiber& TNxLogSchreiber::Instanz()
{
    // Never freed: lines logged while the process ends (by static objects) are still written,
    // directly, once the thread has drained the queue at exit.
    static TNxLogSchreiber* instanz = [] {
        auto* neu = new TNxLogSchreiber();
        std::atexit([] { TNxLogSchreiber::Instanz().Beenden(); });
        NxLogAbsturzStapel();
        AbsturzBehandlungEinrichten([] { TNxLogSchreiber::Instanz().F->Notschreiben(); });
        return neu;
    }();
    return *instanz;
}

bool TNxLogSchreiber::Einreihen(TNxLogZeile aZeile)
{
    // Every thread that logs may crash: its lines reach the file also when its stack ran over.
    NxLogAbsturzStapel();
    bool beendet = false;
    {
        std::lock_guard<std::mutex> sperre(F->Sperre);
        beendet = F->Beendet;
        if (!beendet) {
            if (static_cast<int>(F->Schlange.size()) < Kapazitaet) {
                // The file's name for the crash path, encoded once per file and target.
                if (aZeile.Ziel) {
                    TNxLogZielZustand& ziel = *aZeile.Ziel;
                    if (ziel.PfadVon != aZeile.Datei) {
                        ziel.PfadVon = aZeile.Datei;
                        ziel.Pfad = QFile::encodeName(aZeile.Datei);
                    }
                    aZeile.Pfad = ziel.Pfad;
                }
                F->Schlange.push_back(std::move(aZeile));
                ++F->Eingereiht;
                // The writer waits for the first line of a burst, then for a full batch.
                const auto anzahl = static_cast<int>(F->Schlange.size());
                if (anzahl == 1 || anzahl == kZeilenJeSchreiben)
                    F->Arbeit.notify_one();
                return true;
            }
            // Dropped; told once until the writer has caught up.
            if (F->UeberlaufGemeldet)
                return false;
            F->UeberlaufGemeldet = true;
        }
    }
    if (!beendet) {
        Melde(QStringLiteral("Die Logdateien werden nicht schnell genug geschrieben: Logzeilen gehen verloren."));
        return false;
    }
    if (!aZeile.Ziel)
        return false;
    // The thread has ended (the process is ending): the caller writes.
    std::lock_guard<std::mutex> direkt(F->DirektSperre);
    return SchreibeNxLogZeilen(aZeile, aZeile.Bytes).has_value();
}

bool TNxLogSchreiber::Leeren(int aWarteMs)
{
    std::unique_lock<std::mutex> sperre(F->Sperre);
    const quint64 ziel = F->Eingereiht;
    if (F->Erledigt < ziel) {
        F->Eilig = true;
        F->Arbeit.notify_one();
    }
    return F->Fortschritt.wait_for(sperre, std::chrono::milliseconds(std::max(aWarteMs, 0)),
                                   [this, ziel] { return F->Erledigt >= ziel; });
}

void TNxLogSchreiber::Beenden()
{
    {
        std::lock_guard<std::mutex> sperre(F->Sperre);
        if (F->Ende)
            return;
        F->Ende = true;
    }
    F->Arbeit.notify_one();
    if (F->Faden.joinable() && F->Faden.get_id() != std::this_thread::get_id())
        F->Faden.join();
}

int TNxLogSchreiber::Wartend() const
{
    std::lock_guard<std::mutex> sperre(F->Sperre);
    return static_cast<int>(F->Eingereiht - F->Erledigt);
}

int TNxLogSchreiber::InSchlange() const
{
    std::lock_guard<std::mutex> sperre(F->Sperre);
    return static_cast<int>(F->Schlange.size());
}

bool NxLogLeeren(int aWarteMs)
{
    return TNxLogSchreiber::Instanz().Leeren(aWarteMs);
}

void SetNxLogFehlerMelder(std::function<void(const QString&)> aMelder)
{
    QMutexLocker sperre(&MelderSperre());
    Melder() = std::move(aMelder);
}
