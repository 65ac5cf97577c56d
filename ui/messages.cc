#include "ui/messages.h"

#include <QStringList>

#include "picture/messages.h"
#include "ui/library_text.h"

namespace dumol {

QString msg_not_a_number(const QString& caption, const QString& text, bool full_width) {
  QString message = caption + QStringLiteral(" の「") + text + QStringLiteral("」は数値ではありません。");
  if (full_width) message += QStringLiteral("全角の数字は読めません。半角で入力してください。");
  return message;
}

QString msg_height_not_positive(const QString& value, bool fixed_size) {
  return QStringLiteral("大きさが 0 以下です（") + value +
         (fixed_size ? QStringLiteral("、指定サイズ") : QStringLiteral("倍")) +
         QStringLiteral("）。変換した文字の高さは 0 か負になり、CAD では見えないか裏返しになります。");
}

QString msg_new_output(const QString& output) { return QStringLiteral("出力: ") + output + QStringLiteral("（新しいファイル）"); }

QString msg_replaces_output(const QString& output, const QString& backup) {
  return QStringLiteral("出力: ") + output + QStringLiteral("（既にあるファイルを置き換えます。置き換える前のファイルは ") +
         backup + QStringLiteral(" に残します）");
}

QString msg_confirm_kinds(const QString& kinds) {
  return QStringLiteral("変換する図形に ") + kinds +
         QStringLiteral(" が選ばれています。プレビューで確かめてから、もう一度 変換開始 を押してください。");
}

QString msg_no_such_layer(const QString& layer) {
  return QStringLiteral("画層「") + layer + QStringLiteral("」は図面にありません。");
}

QString msg_at_least(const QString& count) { return count + QStringLiteral(" 以上"); }

QString msg_cursor_at(Vec2 at, int decimals) {
  return QStringLiteral("X ") + QString::number(at.x, 'f', decimals) + QStringLiteral("  Y ") +
         QString::number(at.y, 'f', decimals);
}

namespace {

QString drawing_number(double value) { return QString::number(value, 'g', 12); }

QString point(Vec2 p) { return QStringLiteral("(") + drawing_number(p.x) + QStringLiteral(", ") + drawing_number(p.y) + QStringLiteral(")"); }

}  // namespace

QString msg_text_info(const QString& type, const QString& layer, const TextNumbers& now,
                      const std::optional<TextNumbers>& after) {
  QString info = type + QStringLiteral("　画層 ") + layer;
  if (!after) info += QStringLiteral("（変更しません）");
  info += QStringLiteral("\n挿入点 ") + point(now.insert);
  if (after) info += QStringLiteral(" → ") + point(after->insert);
  info += QStringLiteral("\n高さ ") + drawing_number(now.height);
  if (after) info += QStringLiteral(" → ") + drawing_number(after->height);
  return info;
}

QString msg_picture_choice(const QString& layout, std::size_t changed) {
  const QString count = QStringLiteral("（変更 %1 個）").arg(changed);
  return from_library(msg_picture_name(to_library(layout))) + count;
}

QString msg_choice(const TextChoice& choice, const QString& layout) {
  QStringList parts;
  if (choice.has_area()) {
    const TextArea& area = choice.area();
    QString part = QStringLiteral("範囲 ") + point({area.x1, area.y1}) + QStringLiteral("～") + point({area.x2, area.y2});
    if (!layout.isEmpty()) part += QStringLiteral("（") + from_library(msg_picture_name(to_library(layout))) + QStringLiteral("）");
    parts << part;
  }
  const std::size_t picks = choice.handles().size() + choice.places().size();
  if (picks > 0) parts << QStringLiteral("クリックで選んだ文字 %1 個").arg(picks);
  return QStringLiteral("選択: ") + parts.join(QStringLiteral("、")) + QStringLiteral("。");
}

QString msg_picks_not_on_layer(std::size_t count) {
  return QStringLiteral("クリックで選んだ文字のうち %1 個は 画層名 の画層にないため変更しません。").arg(count);
}

}  // namespace dumol
