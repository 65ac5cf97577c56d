/*
 * Builds the window's status, dialog and panel texts by joining fixed Japanese fragments with
 * values. Functions whose result also feeds library-side text return std::string; the rest return
 * QString. Drawing numbers shown as they are use twelve significant digits, while the corners of a
 * choice are rounded to the digits that decimals_for derives from the drawing's extents.
 */
#include "ui/messages.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "dxf/messages.h"
#include "picture/messages.h"
#include "ui/library_text.h"

namespace dumol {

QString msg_not_a_number(const QString& caption, const QString& text) {
  return caption + QStringLiteral(" の「") + text + QStringLiteral("」は数値ではありません。");
}

// fixed_size labels the value as a given size; otherwise it is labelled as a factor.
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

QString msg_confirm_replace(const QString& output, const QString& backup, bool backup_exists) {
  QString message = output + QStringLiteral(" は既にあります。置き換えますか？\n置き換える前のファイルは ") + backup +
                    QStringLiteral(" に残します。");
  // This sentence is added only when an earlier backup would be overwritten.
  if (backup_exists) message += QStringLiteral("前からある ") + backup + QStringLiteral(" はなくなります。");
  return message;
}

std::string msg_changes_nothing(const TrnParam& param, const ConversionCounts* counts, EntityTypes types) {
  // The counts are built only when `counts` is known, so the no-move message below can still be
  // given without them.
  const std::string counted = counts != nullptr ? "（" + msg_counts(*counts, types) + "）" : std::string();
  // A request that neither moves nor resizes changes nothing whatever the counts, so this is
  // checked first.
  if (moves_nothing(param)) return "移動 0・大きさ 1 倍では対象の文字" + counted + "は変わりません。";
  // Unknown counts: the request may change something, so nothing is said.
  if (counts == nullptr) return std::string();
  for (EntityType type : kEntityTypes) {
    // Kinds outside `types` are ignored, so changes to unchosen kinds still lead to the message
    // below.
    if (types.has(type) && counts->changed(type) > 0) return std::string();
  }
  return "変更する文字はありません" + counted + "。";
}

QString msg_confirm_unchanged(const QString& why) {
  return why + QStringLiteral("\n文字を変更しないまま出力ファイルを書きますか？");
}

QString msg_written(const QString& output) { return output + QStringLiteral(" に出力しました。"); }

QString msg_confirm_kinds(const QStringList& kinds) {
  return QStringLiteral("変換する図形に ") + kinds.join(QStringLiteral("、")) +
         QStringLiteral(" が選ばれています。プレビューで確かめてから、もう一度 変換開始 を押してください。");
}

QString msg_no_such_layer(const QString& layer) {
  return QStringLiteral("画層「") + layer + QStringLiteral("」は図面にありません。");
}

QString msg_at_least(const QString& count) { return count + QStringLiteral(" 以上"); }

// Fixed decimals, so -4.1 with 2 digits shows as "-4.10".
QString msg_cursor_at(Vec2 at, int decimals) {
  return QStringLiteral("X ") + QString::number(at.x, 'f', decimals) + QStringLiteral("  Y ") +
         QString::number(at.y, 'f', decimals);
}

namespace {

// Twelve significant digits drop trailing zeros and hide binary noise: 50.0 gives "50", and 0.1 +
// 0.2 gives "0.3".
QString drawing_number(double value) { return QString::number(value, 'g', 12); }

QString point(Vec2 p) { return QStringLiteral("(") + drawing_number(p.x) + QStringLiteral(", ") + drawing_number(p.y) + QStringLiteral(")"); }

}  // namespace

QString msg_text_info(const QString& type, const QString& layer, const TextNumbers& now,
                      const std::optional<TextNumbers>& after) {
  QString info = type + QStringLiteral("　画層 ") + layer;
  // Without `after`, the not-changed note goes on the first line, and no arrows follow.
  if (!after) info += QStringLiteral("（変更しません）");
  info += QStringLiteral("\n挿入点 ") + point(now.insert);
  if (after) info += QStringLiteral(" → ") + point(after->insert);
  info += QStringLiteral("\n高さ ") + drawing_number(now.height);
  if (after) info += QStringLiteral(" → ") + drawing_number(after->height);
  return info;
}

QString msg_text_replaced(const QString& before, const QString& after) {
  // The lambda takes its text by value, so replace edits a copy and the caller's strings stay as
  // they are.
  auto one_line = [](QString text) { return text.replace(QLatin1Char('\n'), QStringLiteral("↵")); };
  return QStringLiteral("\n文字列 ") + one_line(before) + QStringLiteral(" → ") + one_line(after);
}

QString msg_picture_choice(const QString& layout, std::size_t changed) {
  const QString count = QStringLiteral("（変更 %1 個）").arg(changed);
  // The layout name crosses to the library as UTF-8 and its message comes back the same way.
  return from_library(msg_picture_name(to_library(layout))) + count;
}

int decimals_for(const Box& extents) {
  // The larger of width and height; it is computed before the empty check but used only after it.
  const double size = std::max(extents.max_x - extents.min_x, extents.max_y - extents.min_y);
  // Empty, infinite, NaN or zero-sized extents give whole numbers.
  if (extents.empty() || !std::isfinite(size) || size <= 0) return 0;
  // Size 100 gives ceil(3 - 2) = 1 digit, and 0.5 gives ceil(3.30) = 4; 1e6 clamps to 0 and 1e-5
  // to 6.
  return std::clamp(static_cast<int>(std::ceil(3 - std::log10(size))), 0, 6);
}

namespace {

// `value` with at most `decimals` digits behind the point, trailing zeros
// left out: "12.5", "100", never "-0".
QString rounded(double value, int decimals) {
  // Zeros are stripped only after a point, so "100" from 0 decimals keeps them; 12.50 becomes
  // "12.5", and -0.0001 at 2 digits goes "-0.00", "-0." and then "-0", which the last line turns
  // into "0".
  QString text = QString::number(value, 'f', decimals);
  if (text.contains(QLatin1Char('.'))) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  }
  return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString rounded_point(Vec2 p, int decimals) {
  return QStringLiteral("(") + rounded(p.x, decimals) + QStringLiteral(", ") + rounded(p.y, decimals) + QStringLiteral(")");
}

}  // namespace

QString msg_choice(const TextChoice& choice, const QString& layout, int decimals) {
  QStringList parts;
  if (choice.has_area()) {
    const TextArea& area = choice.area();
    QString part = QStringLiteral("範囲 ") + rounded_point({area.x1, area.y1}, decimals) + QStringLiteral("～") +
                   rounded_point({area.x2, area.y2}, decimals);
    // The layout's name is added only for a layout; an empty `layout` means the model space.
    if (!layout.isEmpty()) part += QStringLiteral("（") + from_library(msg_picture_name(to_library(layout))) + QStringLiteral("）");
    parts << part;
  }
  // Both kinds of click picks are counted together: 2 handles and 1 place give 3.
  const std::size_t picks = choice.handles().size() + choice.places().size();
  if (picks > 0) parts << QStringLiteral("クリックで選んだ文字 %1 個").arg(picks);
  return QStringLiteral("選択: ") + parts.join(QStringLiteral("、")) + QStringLiteral("。");
}

std::string msg_picks_not_on_layer(std::size_t count) {
  return "クリックで選んだ文字のうち " + std::to_string(count) + " 個は 画層名 の画層にないため変更しません。";
}

QString msg_more_lines(qsizetype count) {
  return QStringLiteral("ほか %1 件（ポインタを合わせると全文を表示します）").arg(count);
}

QString msg_layer_state(bool off, bool frozen) {
  // Both flags are tested first; otherwise the off case would hide that the layer is frozen too.
  if (off && frozen) return QStringLiteral("非表示・フリーズ");
  if (frozen) return QStringLiteral("フリーズ");
  return off ? QStringLiteral("非表示") : QStringLiteral("表示");
}

}  // namespace dumol
