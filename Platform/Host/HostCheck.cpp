// The host's pattern check verbs: "checks" lists the keys, "check KEY" runs one check on
// every piece of the document and prints what it found as one line of JSON.
#include "HostSession.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <Shapebase/PiecePat.h>
#include <Shapemerge/AssistantFactory.h>
#include <Shapemerge/CAssistantState.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>

namespace QorSystem {

bool HostSession::listChecks()
{
    for (AssistantFactory* factory : m_assistantFactories)
        for (QString const& key : factory->availableAssistants())
            m_out << key << '\n';
    return true;
}

bool HostSession::runCheck(QString const& key)
{
    AssistantFactory* owner = nullptr;
    for (AssistantFactory* factory : m_assistantFactories) {
        std::vector<QString> keys = factory->availableAssistants();
        if (!owner && std::find(keys.begin(), keys.end(), key) != keys.end())
            owner = factory;
    }
    if (!owner)
        return fail(QStringLiteral("no check \"%1\"").arg(key));

    QJsonArray pieces;
    // A check of its own for each piece, so no report carries over to the next piece.
    for (PiecePatPtr const& piece : m_document->pieces()) {
        boost::shared_ptr<CAssistantState> check = owner->createAssistant(key);
        if (!check)
            return fail(QStringLiteral("no check \"%1\"").arg(key));
        bool valid = check->isValid(piece->group());
        QJsonObject result;
        result.insert(QStringLiteral("name"), piece->name());
        result.insert(QStringLiteral("valid"), valid);
        result.insert(QStringLiteral("report"), check->report());
        pieces.append(result);
    }
    QJsonObject answer;
    answer.insert(QStringLiteral("check"), key);
    answer.insert(QStringLiteral("pieces"), pieces);
    m_out << QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)) << '\n';
    return true;
}

} // namespace QorSystem
