/* The dialog driver: a test-only shared library (libtmoxdialogdriver.so) that
 * a stand-in host loads with dlopen once the integration library has made its
 * Qt application (after the first call that needs it), to answer the modal
 * dialogs the library then shows, on the thread that runs them.
 *
 *   TMOX_DIALOG_SCRIPT    a file of steps, one a line, used in turn on the
 *                         modal dialogs as they open (empty lines and lines
 *                         starting with "#" are skipped)
 *   TMOX_DIALOG_MESSAGES  a file to which the text of every message box shown
 *                         is appended, one line each (newlines in a text
 *                         become "\n")
 *
 * A step is fields separated by tabs. The first names the dialog: its class
 * (or a base class) or its window title; "*" takes any dialog. The fields
 * after it act on that dialog, in order:
 *   set NAME=TEXT   puts TEXT in the line edit (or combo box, or text box)
 *                   named NAME
 *   check NAME=0|1  clears or ticks the check box or radio button NAME
 *   select NAME=TEXT selects the rows of the tree NAME whose first column
 *                   shows TEXT
 *   click BUTTON    clicks the button named BUTTON or showing the text BUTTON
 *                   (with or without its "&" mnemonic)
 *   accept, reject  closes the dialog so
 * A shown dialog among the child windows of the one shown matches too (a
 * progress dialog that appeared after it covers it). A step whose dialog does
 * not match the one shown waits for the next one. A
 * message box no step takes is recorded and closed (accepted, or rejected for
 * the client's own boxes); a window still on top 20 seconds after it came
 * there is named on standard error ("modal driver: ...") and ended.
 *
 * Preloaded into a program that makes its Qt application itself (LD_PRELOAD,
 * so that nothing in the program has to know of the driver), the library
 * starts the driver on its own when TMOX_DIALOG_DRIVER_AUTOSTART is "1": once
 * the application exists, from its event loop.
 *
 *   TMOX_DIALOG_SELECTIONS  a file the driver keeps up to date with the
 *                           selected items of the program's item views, one
 *                           line each: the object name of the view (or of its
 *                           nearest named parent), a tab and the text of
 *                           the item's row (its first column that has one);
 *                           rewritten whole when the selection changes
 *   TMOX_DIALOG_STEPS_LEFT  a file that holds the number of steps not used
 *                           yet, written as the driver starts and after each
 *                           step taken
 *
 * tmox_dialog_driver_start() reads the script and starts the driver: 0 when it
 * runs, 1 when it already ran, -1 without a Qt application, -2 when the
 * script cannot be read. tmox_dialog_driver_steps_left() gives the steps not
 * used yet. */
#ifndef TMOX_DIALOG_DRIVER_H
#define TMOX_DIALOG_DRIVER_H

#ifdef __cplusplus
extern "C" {
#endif

int tmox_dialog_driver_start(void);
int tmox_dialog_driver_steps_left(void);

typedef int (*tmox_dialog_driver_start_fn)(void);
typedef int (*tmox_dialog_driver_steps_left_fn)(void);

#ifdef __cplusplus
}
#endif

#endif
