package com.corvane.tavrinmox.api;

/** The options of TMOXAPI.undoCheckout. */
public class TMOXUndoCheckoutOptions {
    public boolean bRemoveFromChangelistIfNeeded;
}
