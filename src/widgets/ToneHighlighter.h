#pragma once

#include <QColor>
#include <QSyntaxHighlighter>
#include <functional>

namespace tessaly {

// Colours each reading written in brackets in a text ("[hong4]", "[HANG4（衡）]")
// by its tone, as the slots colour theirs; the text itself is not changed.
class ToneHighlighter : public QSyntaxHighlighter {
public:
    explicit ToneHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

    // The colour of a reading (invalid: left as it is); none colours nothing.
    void setColours(std::function<QColor(const QString& reading)> colourOf);

protected:
    void highlightBlock(const QString& text) override;

private:
    std::function<QColor(const QString&)> colourOf_;
};

} // namespace tessaly
