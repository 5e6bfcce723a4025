/*
 * Shows a help text and, on a click, runs ChiSquaredDemo with the stored memo sink inside
 * RunGuarded.
 */
#include "window/pages/demo_page.h"

#include <QPushButton>
#include <utility>

#include "procedures/demo.h"
#include "window/design_controls.h"
#include "window/help_texts.h"
#include "window/message_boxes.h"

TDemoPage::TDemoPage(TLineSink memo, QWidget* parent) : QWidget(parent), memo_(std::move(memo)) {
  Named(this, "TabSheet1", ArialFont(17));
  // The controls are placed by hand with no layout, so AddPage sizes the page from their
  // rectangles.
  Memo4 = HelpText(this, "Memo4", QRect(12, 24, 540, 505), ChiSquaredHelpText(),
                   Qt::ScrollBarAlwaysOff);
  CHSQDemoBtn = DesignButton(this, "CHSQDemoBtn", QRect(152, 554, 201, 25),
                             QStringLiteral("Chi-Squared 1 Demo"));
  connect(CHSQDemoBtn, &QPushButton::clicked, this, &TDemoPage::CHSQDemoBtnClick);
  connect(Memo4, &QPlainTextEdit::textChanged, this, &TDemoPage::Memo4Change);
}

void TDemoPage::CHSQDemoBtnClick() {
  // window() is asked at click time, once the page sits inside the main window.
  RunGuarded(window(), [this] { ChiSquaredDemo(memo_); });
}

void TDemoPage::Memo4Change() {}
