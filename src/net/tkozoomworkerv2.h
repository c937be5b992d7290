#pragma once

// The worker of the task "Kozoom": posts every match call, re-call and swap of tables with a
// called match to the live-score service as an HTML form, for the service's livestream feed
// (type 1) or its app (type 2). Key and token are the service's access: they are sent, never
// logged or shown in a reply.

#include <QVariantMap>

#include "net/taktionssender.h"

class TFormular;

// The service's name in the menu, the page and the replies.
inline constexpr QLatin1String LiveScoreName{"LiveScore"};

class TKozoomWorkerV2 : public TAktionsSender
{
    Q_OBJECT

public:
    // aParameter: the start's "Key", "Token", "URL" and "Type".
    explicit TKozoomWorkerV2(const QVariantMap& aParameter, QObject* aParent = nullptr);
    ~TKozoomWorkerV2() override;

    // The form of one match as posted (tests read the lines).
    struct TSpielform {
        int Namen;          // first of the four name parameters
        int IDs;            // first of the four id parameters
        int KORunde;        // "discipline": the level ...
        int Disziplincode;  // ... followed by the code with two digits
        int Saetze;
        int Runde;          // string parameter of "tournamentprogress"
        int Tisch;
        int Wiederaufruf;
        int WiederaufrufTeam;
        int Tischtyp;
    };
    [[nodiscard]] TFormular Formular(const TDatenbankAktion& aAktion, const TSpielform& aForm) const;

protected:
    void Init() override;
    void Aufraeumen() override;
    bool AktionAusfuehren(const TDatenbankAktion& aAktion) override;
    TNxLogger* Logger() const override;

private:
    [[nodiscard]] bool Sende(const TDatenbankAktion& aAktion, const TSpielform& aForm, const QString& aAntwortText,
                             const QString& aErfolgText);

    QString FKey;
    QString FToken;
    QString FUrl;
    int FType = 0;
};
