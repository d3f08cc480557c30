// Finding the layout that holds a widget, and inserting widgets and spacer
// items into box and grid layouts at a row or column (grid items at or past
// it move along). Null arguments do nothing.
#pragma once

class QButtonGroup;
class QLayout;
class QSpacerItem;
class QWidget;

// The layout below the parent widget's top layout that directly holds the
// widget, or null.
QLayout* VRQtFindLayoutForWidget(QWidget* widget);
QLayout* VRQtFindLayoutForWidgetRecursive(QLayout* layout, QWidget* widget);

// Rows: a vertical box or a grid (the new row spans all columns); columns: a
// horizontal box or a grid (the new column spans all rows).
void VRQt_InsertWidgetIntoRow(QLayout* layout, QWidget* widget, int row);
void VRQt_InsertWidgetIntoColumn(QLayout* layout, QWidget* widget, int column);
void VRQt_InsertSpacerItemIntoRow(QLayout* layout, QSpacerItem* spacer, int row);
void VRQt_InsertSpacerItemIntoColumn(QLayout* layout, QSpacerItem* spacer, int column);
void VRQt_InsertWidgetIntoRowAfterWidget(QWidget* widget, QWidget* existing);
void VRQt_InsertWidgetIntoColumnAfterWidget(QWidget* widget, QWidget* existing, bool fullHeight);
void VRQt_InsertSpacerItemIntoRowAfterWidget(QSpacerItem* spacer, QWidget* existing);
void VRQt_InsertSpacerItemIntoColumnAfterWidget(QSpacerItem* spacer, QWidget* existing);

void SetButtonsInGroupDisabled(QButtonGroup* group, bool disabled);
