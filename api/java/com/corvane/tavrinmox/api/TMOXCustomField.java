package com.corvane.tavrinmox.api;

import java.util.Date;

/** A custom field with its value; only the value field of its type is set. */
public class TMOXCustomField {
    public int fieldID;
    public String fieldCode;
    public String fieldName;
    public TMOXAPI.eCustomFieldType fieldType;
    public String fieldValue_Text;
    public int fieldValue_Int;
    public double fieldValue_Float;
    public Date fieldValue_DateTime;
    public boolean fieldValue_Boolean;
}
