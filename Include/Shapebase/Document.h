#pragma once

#include <QObject>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

// A document of the host; pattern documents derive from it.
class Document : public QObject
{
    Q_OBJECT
public:
    explicit Document(QObject* parent = nullptr);
    ~Document() override;
};

typedef boost::shared_ptr<Document> DocumentPtr;

} // namespace QorSystem
