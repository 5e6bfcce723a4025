/*
 * Pairs a help text with a button whose click passes the stored sink to TolvaExample under
 * RunGuarded.
 */
#include "window/pages/dice_page.h"

#include <QPushButton>
#include <utility>

#include "procedures/dice.h"
#include "window/design_controls.h"
#include "window/help_texts.h"
#include "window/message_boxes.h"

TDicePage::TDicePage(TLineSink memo, QWidget* parent) : QWidget(parent), memo_(std::move(memo)) {
  Named(this, "TabSheet2", ArialFont(14));
  Memo3 = HelpText(this, "Memo3", QRect(3, 24, 574, 506), TolvaHelpText(), Qt::ScrollBarAlwaysOn);
  TolvaBtn = DesignButton(this, "TolvaBtn", QRect(158, 552, 189, 25),
                          QStringLiteral("Calculate Tolva results"));
  connect(TolvaBtn, &QPushButton::clicked, this, &TDicePage::TolvaBtnClick);
}

void TDicePage::TolvaBtnClick() {
  // Lines go out as they are made, so those sent before an exception stay in the memo.
  RunGuarded(window(), [this] { TolvaExample(memo_); });
}
