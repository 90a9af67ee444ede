/*
 * Turns a filter expression into a function that tests one row. ParseRowFilter hands a non-blank
 * expression to Parser, whose constructor first cuts the text into tokens closed by an End token;
 * orList, andList and primary then consume them through one shared position, nested so that "and"
 * binds closer than "or". The comparisons at the bottom become lambdas that hold copies of their
 * field and value, so the finished filter outlives the parser. Reading errors are thrown through
 * fault while parsing, before a row is tested.
 */
#include "reports/vexo/filterexpression.h"

#include <memory>
#include <vector>

#include "documents/transforms/dataset.h"
#include "foundation/quenbyerror.h"

namespace {

enum class TokenKind { Word, Text, Number, Operator, Open, Close, End };

struct Token {
  TokenKind kind;
  QString text;
  // Zero-based index into the expression; fault adds one for the reader, so a token at index 0 is
  // reported at position 1.
  qsizetype at;
};

QuenbyError fault(const QString& expression, qsizetype at, const QString& what) {
  return QuenbyError(QStringLiteral("Filter expression \"%1\": %2 at position %3")
                         .arg(expression, what)
                         .arg(at + 1));
}

std::vector<Token> tokens(const QString& expression) {
  std::vector<Token> out;
  qsizetype i = 0;
  const qsizetype n = expression.size();
  while (i < n) {
    const QChar c = expression[i];
    if (c.isSpace()) {
      ++i;
    } else if (c == u'\'') {
      // A quoted text; a doubled quote stands for one quote.
      QString text;
      const qsizetype start = i++;
      for (;;) {
        if (i >= n) throw fault(expression, start, QStringLiteral("unterminated text"));
        if (expression[i] == u'\'') {
          if (i + 1 < n && expression[i + 1] == u'\'') {
            text += u'\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        text += expression[i++];
      }
      // The token holds the text without its quotes, and its separate kind keeps a quoted 'and'
      // from being taken for the joining word.
      out.push_back({TokenKind::Text, text, start});
    } else if (c.isDigit() || (c == u'-' && i + 1 < n && expression[i + 1].isDigit())) {
      // A minus belongs to the number only when a digit follows it directly. Dots are taken
      // without counting, so 1.2.3 becomes one token here and numberComparison rejects it.
      const qsizetype start = i++;
      while (i < n && (expression[i].isDigit() || expression[i] == u'.')) ++i;
      out.push_back({TokenKind::Number, expression.mid(start, i - start), start});
    } else if (c.isLetter() || c == u'_') {
      const qsizetype start = i;
      while (i < n && (expression[i].isLetterOrNumber() || expression[i] == u'_')) ++i;
      out.push_back({TokenKind::Word, expression.mid(start, i - start), start});
    } else if (c == u'(' || c == u')') {
      out.push_back({c == u'(' ? TokenKind::Open : TokenKind::Close, QString(c), i++});
    } else if (c == u'=' || c == u'<' || c == u'>') {
      const qsizetype start = i++;
      if (i < n && (expression[i] == u'=' || (c == u'<' && expression[i] == u'>'))) ++i;
      out.push_back({TokenKind::Operator, expression.mid(start, i - start), start});
    } else {
      throw fault(expression, i, QStringLiteral("unexpected \"%1\"").arg(c));
    }
  }
  // The End token lets peek look ahead without a bounds test. take may step over it, but primary
  // then throws, as End is neither a word, an operator nor a value.
  out.push_back({TokenKind::End, QString(), n});
  return out;
}

bool isWord(const Token& token, const char* word) {
  return token.kind == TokenKind::Word && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Recursive descent: or-list of and-lists of comparisons or parenthesized expressions.
class Parser {
 public:
  explicit Parser(const QString& expression) : expression_(expression), tokens_(tokens(expression)) {}

  RowFilter parse() {
    RowFilter filter = orList();
    if (peek().kind != TokenKind::End) throw fault(expression_, peek().at, QStringLiteral("unexpected \"%1\"").arg(peek().text));
    return filter;
  }

 private:
  const Token& peek() const { return tokens_[pos_]; }
  const Token& take() { return tokens_[pos_++]; }

  // Terms joined by "or" of terms joined by "and": a row passes a join when any term (or) or
  // every term (and) passes it.
  RowFilter orList() { return joined("or", true, [this] { return andList(); }); }
  RowFilter andList() { return joined("and", false, [this] { return primary(); }); }

  // Both joins stop at the first term whose result equals any. For "or" (any true) the results
  // false, true end with true at the second term; for "and" (any false) the results true, true run
  // through and give !any, which is true. A single term is returned unwrapped.
  template <class Term>
  RowFilter joined(const char* word, bool any, Term term) {
    std::vector<RowFilter> terms{term()};
    while (isWord(peek(), word)) {
      take();
      terms.push_back(term());
    }
    if (terms.size() == 1) return terms.front();
    return [terms, any](const Record& row) {
      for (const RowFilter& each : terms)
        if (each(row) == any) return any;
      return !any;
    };
  }

  RowFilter primary() {
    if (peek().kind == TokenKind::Open) {
      take();
      RowFilter inner = orList();
      if (peek().kind != TokenKind::Close) throw fault(expression_, peek().at, QStringLiteral("missing \")\""));
      take();
      return inner;
    }
    const Token field = take();
    if (field.kind != TokenKind::Word || isWord(field, "and") || isWord(field, "or"))
      throw fault(expression_, field.at, QStringLiteral("a field name expected"));
    const Token op = take();
    if (op.kind != TokenKind::Operator) throw fault(expression_, op.at, QStringLiteral("a comparison expected"));
    const Token value = take();
    if (value.kind == TokenKind::Text) return textComparison(field.text, op, value.text);
    if (value.kind == TokenKind::Number) return numberComparison(field.text, op, value);
    throw fault(expression_, value.at, QStringLiteral("a quoted text or a number expected"));
  }

  RowFilter textComparison(const QString& field, const Token& op, QString value) {
    const bool equal = op.text == QLatin1String("=");
    if (!equal && op.text != QLatin1String("<>"))
      throw fault(expression_, op.at, QStringLiteral("texts compare with = or <> only"));
    const bool prefix = value.endsWith(u'*');
    if (prefix) value.chop(1);
    // A value of 'Mon*' arrives here as Mon with prefix set. For <> equal is false, so a row text
    // Off against 'On' gives same false, which matches equal and passes.
    return [field, value, prefix, equal](const Record& row) {
      const QString text = row.text(field);
      const bool same = prefix ? text.startsWith(value) : text == value;
      return same == equal;
    };
  }

  RowFilter numberComparison(const QString& field, const Token& op, const Token& value) {
    bool ok = false;
    const double limit = value.text.toDouble(&ok);
    if (!ok) throw fault(expression_, value.at, QStringLiteral("\"%1\" is no number").arg(value.text));
    const QString how = op.text;
    return [field, limit, how](const Record& row) {
      bool isNumber = false;
      const double number = row.text(field).trimmed().toDouble(&isNumber);
      // A field that is no number fails <> as well, so <> 5 is not the negation of = 5: a row
      // holding abc passes neither.
      if (!isNumber) return false;
      if (how == QLatin1String("=")) return number == limit;
      if (how == QLatin1String("<>")) return number != limit;
      if (how == QLatin1String("<")) return number < limit;
      if (how == QLatin1String("<=")) return number <= limit;
      if (how == QLatin1String(">")) return number > limit;
      return number >= limit;
    };
  }

  QString expression_;
  std::vector<Token> tokens_;
  size_t pos_ = 0;
};

}  // namespace

RowFilter ParseRowFilter(const QString& expression) {
  // Blank text counts as empty, so an expression of spaces alone accepts every row without being
  // parsed.
  if (expression.trimmed().isEmpty()) return [](const Record&) { return true; };
  return Parser(expression).parse();
}
