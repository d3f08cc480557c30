package com.corvane.tavrinmox.testing;

/** A class without a constructor that takes no arguments. */
public class NoConstructor {
    public NoConstructor(int value) {}
}
