#pragma once

// The pre-registration sync of the loaded tournament ("Onlineliste abgleichen"), run on a thread
// of its own. It belongs to the main window, not to the registration dialog that starts it: its
// answer reaches the tournament whether or not that dialog is still open, and while it runs no
// registration dialog starts another sync or changes a team.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>


class TTurnier;
struct TVoranmeldungsAbgleich;

class TVoranmeldungsabgleichLauf : public QObject
{
    Q_OBJECT

public:
    // What the window showing the sync learns: its first round brought pre-registration data
    // into teams (Zwischenstand, the sync goes on), or it ended (Text: its message).
    struct TStand {
        bool Zwischenstand = false;
        QString Text;
        // Teams or their data changed.
        bool Geaendert = false;
        // The tournament is a pre-registration: its file is the pre-registration file.
        bool Voranmeldung = false;
    };
    using TAnzeige = std::function<void(const TStand&)>;

    explicit TVoranmeldungsabgleichLauf(QObject* aParent = nullptr);
    ~TVoranmeldungsabgleichLauf() override;

    // A sync is under way (for whichever tournament).
    [[nodiscard]] bool Laeuft() const { return FLaeuft; }
    // Starts the sync of aTurnier; an empty text when it runs, else why it does not.
    // aVoranmeldung: aTurnier is a pre-registration, kept in its pre-registration file.
    [[nodiscard]] QString Starte(TTurnier& aTurnier, bool aVoranmeldung = false);

    // The window that shows what the sync does: the registration dialog open now, until it
    // closes (Abmelden) or goes; without one, the one set by SetOhneAnzeige.
    void SetAnzeige(QObject* aFenster, TAnzeige aAnzeige);
    void Abmelden(const QObject* aFenster);
    void SetOhneAnzeige(TAnzeige aAnzeige) { FOhneAnzeige = std::move(aAnzeige); }

private:
    void Runde(std::shared_ptr<TVoranmeldungsAbgleich> aAbgleich);
    void Antwort(const std::shared_ptr<TVoranmeldungsAbgleich>& aAbgleich);
    void Ende(const QString& aText, bool aGeaendert);
    void Zeige(const TStand& aStand);
    [[nodiscard]] QString Text(const char* aID) const;
    // The message of a sync whose answer the tournament took (aHinzu new teams).
    [[nodiscard]] QString Meldung(const TTurnier& aTurnier, const TVoranmeldungsAbgleich& aAbgleich, std::size_t aHinzu) const;

    bool FLaeuft = false;
    // The tournament the sync is for, known by its load number: another loaded meanwhile may sit
    // at the same address.
    quint64 FLadenummer = 0;
    bool FVoranmeldung = false;
    QPointer<QObject> FAnzeigeFenster;
    TAnzeige FAnzeige;
    TAnzeige FOhneAnzeige;
};
